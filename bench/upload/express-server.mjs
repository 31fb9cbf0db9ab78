// The Express peer of bench/compare.sh: GET / answers the bytes of a page file, POST / stores the
// files of the fields FileUpload and FileUpload2 with multer's disk storage under their own
// names, as the Quillstead upload page does. With WORKERS above 0 the same app runs as a cluster
// of that many worker processes sharing the port (node's cluster module).
//
//   node express-server.mjs STORAGE_DIR PAGE_FILE [WORKERS]
//
// Prints "Listening on http://127.0.0.1:PORT/" once every process listens.
import { readFileSync } from "node:fs";
import path from "node:path";
import express from "express";
import multer from "multer";
import { runServers } from "../cluster.mjs";

const [storageDir, pageFile, workersArg = "0"] = process.argv.slice(2);
const workers = Number(workersArg);
if (!storageDir || !pageFile || !Number.isInteger(workers) || workers < 0) {
  console.error("usage: node express-server.mjs STORAGE_DIR PAGE_FILE [WORKERS]");
  process.exit(2);
}

// The last path segment only, and nothing with control characters: names come from the client.
function storedName(originalName) {
  const name = path.basename(originalName.replaceAll("\\", "/"));
  return name === "" || name === "." || name === ".." || /[\x00-\x1f\x7f]/.test(name) ? "" : name;
}

const escapeHtml = (text) =>
  text.replace(/[&<>"]/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" })[c]);

function serve(announce) {
  const page = readFileSync(pageFile);
  const upload = multer({
    storage: multer.diskStorage({
      destination: storageDir,
      filename: (req, file, done) => {
        const name = storedName(file.originalname);
        done(name ? null : new Error("unusable file name"), name);
      },
    }),
    // A file field left empty arrives as a part with an empty file name: nothing to store.
    fileFilter: (req, file, done) => done(null, file.originalname !== ""),
  }).fields([{ name: "FileUpload", maxCount: 1 }, { name: "FileUpload2", maxCount: 1 }]);

  const app = express();
  app.get("/", (req, res) => res.type("html").send(page));
  app.post("/", upload, (req, res) => {
    const names = Object.values(req.files ?? {}).flat().map((file) => escapeHtml(file.filename));
    res.type("html").send(`<!DOCTYPE html>\n<p>Stored: ${names.join(", ")}</p>\n`);
  });
  // Port 0 in a cluster: the primary picks one port and every worker shares it.
  const server = app.listen(0, "127.0.0.1", () => announce(server.address().port));
  process.on("SIGTERM", () => server.close(() => process.exit(0)));
}

runServers(workers, serve);
