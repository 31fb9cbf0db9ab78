// The Express peer of the script page (bench/script_page.sh): GET /quillstead/Table renders
// views/table.ejs with the query, the page the Quillstead script page writes: a row per query
// field, then `rows` rows of the row number and the field `text`. Run with
// NODE_ENV=production, in which Express keeps the compiled view. With WORKERS above 0 the same
// app runs as a cluster of that many worker processes sharing the port (node's cluster module).
//
//   NODE_ENV=production node ejs-server.mjs [WORKERS]
//
// Prints "Listening on http://127.0.0.1:PORT/" once every process listens.
import path from "node:path";
import { fileURLToPath } from "node:url";
import express from "express";
import { runServers } from "../cluster.mjs";

const [workersArg = "0"] = process.argv.slice(2);
const workers = Number(workersArg);
if (!Number.isInteger(workers) || workers < 0) {
  console.error("usage: NODE_ENV=production node ejs-server.mjs [WORKERS]");
  process.exit(2);
}

function serve(announce) {
  const app = express();
  app.set("views", path.join(path.dirname(fileURLToPath(import.meta.url)), "views"));
  app.set("view engine", "ejs");
  app.get("/quillstead/Table", (req, res) => res.render("table", { query: req.query }));
  // Port 0 in a cluster: the primary picks one port and every worker shares it.
  const server = app.listen(0, "127.0.0.1", () => announce(server.address().port));
  process.on("SIGTERM", () => server.close(() => process.exit(0)));
}

runServers(workers, serve);
