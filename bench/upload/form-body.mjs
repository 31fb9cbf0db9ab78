// Cuts the multipart/form-data body a browser (Chromium) posts for the first multipart form of a
// page, its submit button pressed and one file chosen for its first file field, into the bytes
// before the file's data and the bytes after it, so that any file can be posted between them.
// Every other field is sent as the page has it: hidden and text fields with their values, further
// file fields empty, as Chromium sends a file field with no file chosen.
//
//   node form-body.mjs PAGE.html PAGE_URL FILE_NAME HEAD_OUT TAIL_OUT
//
// Prints two lines: the path (and query) the form posts to, and the Content-Type of the body.
import { writeFileSync, readFileSync } from "node:fs";

const [pagePath, pageUrl, fileName, headPath, tailPath] = process.argv.slice(2);
if (!tailPath) {
  console.error("usage: node form-body.mjs PAGE.html PAGE_URL FILE_NAME HEAD_OUT TAIL_OUT");
  process.exit(2);
}
const fail = (message) => {
  console.error(`form-body: ${message}`);
  process.exit(1);
};

const entities = { amp: "&", lt: "<", gt: ">", quot: '"', apos: "'", nbsp: "\u00a0" };
const decodeHtml = (text) =>
  text.replace(/&(#x[0-9a-f]+|#[0-9]+|[a-z]+);/gi, (whole, name) => {
    if (name[0] !== "#") return entities[name.toLowerCase()] ?? whole;
    return String.fromCodePoint(name[1] === "x" || name[1] === "X" ? parseInt(name.slice(2), 16)
                                                                   : parseInt(name.slice(1), 10));
  });

// The attributes of one start tag, names in lower case, values decoded.
function attributes(tag) {
  const found = {};
  const pattern = /([^\s"'<>\/=]+)(?:\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'=<>`]+)))?/g;
  for (const [, name, double, single, bare] of tag.matchAll(pattern))
    found[name.toLowerCase()] = decodeHtml(double ?? single ?? bare ?? "");
  return found;
}

const page = readFileSync(pagePath, "utf8");
const forms = [...page.matchAll(/<form\b([^>]*)>([\s\S]*?)<\/form\s*>/gi)];
const form = forms.find(([, attrs]) => /multipart\/form-data/i.test(attributes(attrs).enctype ?? ""));
if (!form) fail(`${pagePath} holds no multipart form`);
const [, formAttrs, formInner] = form;
if (/<(select|textarea)\b/i.test(formInner)) fail("the form has select or textarea fields this tool does not post");
const action = new URL(attributes(formAttrs).action || pageUrl, pageUrl);

// Chromium's boundary: a fixed prefix and 16 characters of its alphabet.
const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789AB";
let boundary = "----WebKitFormBoundary";
for (let i = 0; i < 16; i++) boundary += alphabet[Math.floor(Math.random() * alphabet.length)];

// Chromium escapes these three in the quoted names of a part's header.
const quoted = (text) => text.replace(/"/g, "%22").replace(/\r/g, "%0D").replace(/\n/g, "%0A");
const part = (headers) => `--${boundary}\r\n${headers}\r\n\r\n`;

let head = "";
let tail = null;  // null until the chosen file's part has begun
let submitted = false;
const add = (text) => (tail === null ? (head += text) : (tail += text));
for (const [tag] of formInner.matchAll(/<input\b[^>]*>/gi)) {
  const input = attributes(tag.slice(6, -1));
  const type = (input.type ?? "text").toLowerCase();
  if (!input.name || "disabled" in input) continue;
  const name = quoted(input.name);
  if (type === "file") {
    if (tail === null) {
      head += part(`Content-Disposition: form-data; name="${name}"; filename="${quoted(fileName)}"\r\n` +
                   "Content-Type: application/octet-stream");
      tail = "\r\n";
    } else {
      tail += part(`Content-Disposition: form-data; name="${name}"; filename=""\r\n` +
                   "Content-Type: application/octet-stream") + "\r\n";
    }
  } else if (type === "submit") {
    // Only the button that submits the form is sent: the first one.
    if (!submitted) add(part(`Content-Disposition: form-data; name="${name}"`) + `${input.value ?? ""}\r\n`);
    submitted = true;
  } else if (type === "checkbox" || type === "radio") {
    if ("checked" in input) add(part(`Content-Disposition: form-data; name="${name}"`) + `${input.value ?? "on"}\r\n`);
  } else if (!["button", "reset", "image"].includes(type)) {
    add(part(`Content-Disposition: form-data; name="${name}"`) + `${input.value ?? ""}\r\n`);
  }
}
if (tail === null) fail("the form has no file field");
tail += `--${boundary}--\r\n`;

// Fields go out in the page's encoding, UTF-8, as a browser sends them.
writeFileSync(headPath, head);
writeFileSync(tailPath, tail);
console.log(action.pathname + action.search);
console.log(`multipart/form-data; boundary=${boundary}`);
