// Runs Python statements in MicroPython's WebAssembly port, with a module of quorvel-image's
// loaded as `m`: node micropython_run.mjs MICROPYTHON.mjs MODULE.py STATEMENTS. What the
// statements print goes to standard output; a Python error ends the run with status 1.
import { readFileSync } from "node:fs";
import { pathToFileURL } from "node:url";

const [micropythonPath, modulePath, statements] = process.argv.slice(2);
const { loadMicroPython } = await import(pathToFileURL(micropythonPath).href);
let printed = "";
const micropython = await loadMicroPython({ stdout: (line) => { printed += line + "\n"; } });
micropython.FS.writeFile("/m.py", readFileSync(modulePath));
try {
    micropython.runPython("import sys\nsys.path.append('/')\nimport m\n" + statements);
} catch (error) {
    process.stderr.write(String(error) + "\n");
    process.exitCode = 1;
}
process.stdout.write(printed);
