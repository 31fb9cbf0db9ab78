// The comparison server of bench/upload.sh: the upload form on Express 5, multer storing each
// file on disk under its own name, as the Quillstead upload page does.
//
//   node express-server.mjs STORAGE_DIR   (prints "Listening on http://127.0.0.1:PORT/")
import path from "node:path";
import express from "express";
import multer from "multer";

const storageDir = process.argv[2];
if (!storageDir) {
  console.error("usage: node express-server.mjs STORAGE_DIR");
  process.exit(2);
}

// The last path segment only, and nothing with control characters: names come from the client.
function storedName(originalName) {
  const name = path.basename(originalName.replaceAll("\\", "/"));
  return name === "" || name === "." || name === ".." || /[\x00-\x1f\x7f]/.test(name) ? "" : name;
}

const upload = multer({
  storage: multer.diskStorage({
    destination: storageDir,
    filename: (req, file, done) => {
      const name = storedName(file.originalname);
      done(name ? null : new Error("unusable file name"), name);
    },
  }),
}).fields([{ name: "FileUpload", maxCount: 1 }, { name: "FileUpload2", maxCount: 1 }]);

const form = `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Upload files</title></head><body>
<form method="post" action="/" enctype="multipart/form-data">
<p><label>First file: <input name="FileUpload" type="file"></label></p>
<p><label>Second file: <input name="FileUpload2" type="file"></label></p>
<p><input name="UploadButton" type="submit" value="Upload File"></p>
</form></body></html>
`;

const escapeHtml = (text) =>
  text.replace(/[&<>"]/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" })[c]);

const app = express();
app.get("/", (req, res) => res.type("html").send(form));
app.post("/", upload, (req, res) => {
  const names = Object.values(req.files ?? {}).flat().map((file) => escapeHtml(file.filename));
  res.type("html").send(`<!DOCTYPE html>\n<p>Stored: ${names.join(", ")}</p>\n`);
});

const server = app.listen(0, "127.0.0.1", () => {
  console.log(`Listening on http://127.0.0.1:${server.address().port}/`);
});
process.on("SIGTERM", () => server.close(() => process.exit(0)));
