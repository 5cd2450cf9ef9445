// Reads a RIS file with Citation.js, as a reference manager's importer would, and prints the
// items it understood as CSL JSON. Exits with 1 when the file cannot be read.
const fs = require('fs');
const { Cite } = require('@citation-js/core');
require('@citation-js/plugin-ris');

try {
  const cite = new Cite(fs.readFileSync(process.argv[2], 'utf8'), { forceType: '@ris/file' });
  const items = cite.data.map((item) => {
    const copy = { ...item };
    delete copy._graph;
    return copy;
  });
  process.stdout.write(JSON.stringify(items));
} catch (error) {
  process.stderr.write(String(error && error.stack ? error.stack : error) + '\n');
  process.exit(1);
}
