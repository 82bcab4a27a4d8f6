// Runs the Python on standard input in MicroPython's WebAssembly port and prints what it
// prints. node micropython_run.mjs PACKAGE_FOLDER, the folder npm installed
// @micropython/micropython-webassembly-pyscript into (npm install --prefix PACKAGE_FOLDER).
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

const module = join(process.argv[2], "node_modules/@micropython/micropython-webassembly-pyscript/micropython.mjs");
const { loadMicroPython } = await import(pathToFileURL(module).href);
let printed = "";
const micropython = await loadMicroPython({ stdout: (line) => { printed += line + "\n"; } });
try {
    micropython.runPython(readFileSync(0, "utf8"));
} finally {
    process.stdout.write(printed);
}
