// Runs the Python on standard input in MicroPython's WebAssembly port and prints what it
// prints: node micropython_run.mjs MICROPYTHON.mjs [MODULE.py], MODULE.py (one of
// quorvel-image's modules) loaded first as `m`. A Python error ends the run with status 1.
import { readFileSync } from "node:fs";
import { pathToFileURL } from "node:url";

const [micropythonPath, modulePath] = process.argv.slice(2);
const { loadMicroPython } = await import(pathToFileURL(micropythonPath).href);
let printed = "";
const micropython = await loadMicroPython({ stdout: (line) => { printed += line + "\n"; } });
let prelude = "";
if (modulePath !== undefined) {
    micropython.FS.writeFile("/m.py", readFileSync(modulePath));
    prelude = "import sys\nsys.path.append('/')\nimport m\n";
}
try {
    micropython.runPython(prelude + readFileSync(0, "utf8"));
} catch (error) {
    process.stderr.write(String(error) + "\n");
    process.exitCode = 1;
}
process.stdout.write(printed);
