// Peer run: read CSV (no header, all text), strip white space, unique rows in order, write CSV.
const pl = require("nodejs-polars");
const [input, output] = process.argv.slice(2);
const df = pl.readCSV(input, { hasHeader: false, inferSchemaLength: 0 });
const stripped = df.select(pl.all().str.strip());
stripped.unique({ maintainOrder: true, keep: "first" }).writeCSV(output, { includeHeader: false });
