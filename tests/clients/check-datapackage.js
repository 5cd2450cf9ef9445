// Reads a data package with the Frictionless Data Package library: the descriptor is validated
// against its profile (tabular-data-package), then every row of every resource is read and cast
// to its schema's types. Prints what was read as JSON: the errors, and per resource its rows
// with the casts made visible (dates as ISO strings, numbers as numbers).
const { Package } = require('datapackage');

function shown(value) {
  if (value instanceof Date) return { date: value.toISOString().slice(0, 10) };
  return value;
}

(async () => {
  try {
    const dataPackage = await Package.load(process.argv[2], { strict: false });
    const result = { valid: dataPackage.valid, errors: dataPackage.errors.map(String),
      profile: dataPackage.profile.name, resources: [] };
    for (const resource of dataPackage.resources) {
      const entry = { name: resource.name, valid: resource.valid, tabular: resource.tabular,
        errors: resource.errors.map(String), rows: [] };
      try {
        const rows = await resource.read({ cast: true });
        entry.rows = rows.map((row) => row.map(shown));
        entry.headers = resource.headers;
      } catch (error) {
        entry.readError = String(error && error.errors ? error.errors.map(String).join('; ') : error);
      }
      result.resources.push(entry);
    }
    process.stdout.write(JSON.stringify(result));
  } catch (error) {
    process.stderr.write(String(error && error.stack ? error.stack : error) + '\n');
    process.exit(1);
  }
})();
