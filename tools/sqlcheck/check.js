// Parses every SQL script file given as argument in the MySQL dialect;
// prints the first failure and exits 1 when one does not parse.
const fs = require("fs");
const { Parser } = require("node-sql-parser");

const parser = new Parser();
let failed = 0;
for (const file of process.argv.slice(2)) {
  const script = fs.readFileSync(file, "latin1").replace(/\r/g, "\n");
  try {
    parser.astify(script, { database: "MySQL" });
  } catch (e) {
    console.log(`${file}: ${e.message}`);
    failed = 1;
  }
}
process.exit(failed);
