-- wrk script of bench/upload.sh: each request POSTs one file in the field FileUpload as
-- multipart/form-data, under a name of its own (thread and request number) so every stored
-- file can be counted. BENCH_UPLOAD_SIZE sets the file's bytes; an answer that is not 200 or
-- lacks BENCH_EXPECT (the text of the server's success page) is counted as unexpected.
local boundary = "----QuillsteadBenchBoundary7MA4YWxkTrZu0gW"
local size = tonumber(os.getenv("BENCH_UPLOAD_SIZE") or "10240")
local content = string.rep("0123456789abcdef", math.ceil(size / 16)):sub(1, size)
local expect = os.getenv("BENCH_EXPECT") or ""
local threads = {}
local counter = 1
unexpected = 0

function setup(thread)
  thread:set("id", #threads + 1)
  table.insert(threads, thread)
end

function init(args)
  wrk.method = "POST"
  wrk.headers["Content-Type"] = "multipart/form-data; boundary=" .. boundary
end

function request()
  counter = counter + 1
  local body = "--" .. boundary .. "\r\n" ..
    'Content-Disposition: form-data; name="FileUpload"; filename="f' .. id .. "-" .. counter ..
    '.bin"\r\n' .. "Content-Type: application/octet-stream\r\n\r\n" .. content .. "\r\n" ..
    "--" .. boundary .. "--\r\n"
  return wrk.format(nil, nil, nil, body)
end

function done(summary, latency, requests)
  local total = 0
  for _, thread in ipairs(threads) do total = total + thread:get("unexpected") end
  io.write(string.format("Unexpected responses: %d\n", total))
end

function response(status, headers, body)
  if status ~= 200 or not body:find(expect, 1, true) then unexpected = unexpected + 1 end
end
