-- wrk script of bench/compare.sh: every request POSTs the multipart body read from BENCH_BODY,
-- with the file name BENCH_FILE_NAME in it replaced by a name of its own (thread and request
-- number), so that servers storing files by name store every request's file.
-- BENCH_CONTENT_TYPE is the body's Content-Type, BENCH_COOKIE (if set) the Cookie header sent;
-- an answer that is not 200 or lacks BENCH_EXPECT (text of the server's success page) is counted
-- as unexpected.
local body_path = assert(os.getenv("BENCH_BODY"), "BENCH_BODY not set")
local file_name = assert(os.getenv("BENCH_FILE_NAME"), "BENCH_FILE_NAME not set")
local content_type = assert(os.getenv("BENCH_CONTENT_TYPE"), "BENCH_CONTENT_TYPE not set")
local cookie = os.getenv("BENCH_COOKIE") or ""
local expect = os.getenv("BENCH_EXPECT") or ""

local file = assert(io.open(body_path, "rb"))
local body = file:read("*a")
file:close()
local quoted_name = 'filename="' .. file_name .. '"'
local name_at, name_end = body:find(quoted_name, 1, true)
assert(name_at, "no " .. quoted_name .. " in " .. body_path)
local before_name, after_name = body:sub(1, name_at - 1), body:sub(name_end + 1)

local threads = {}
local counter = 0
unexpected = 0

function setup(thread)
  thread:set("id", #threads + 1)
  table.insert(threads, thread)
end

function init(args)
  wrk.method = "POST"
  wrk.headers["Content-Type"] = content_type
  if cookie ~= "" then wrk.headers["Cookie"] = cookie end
end

function request()
  counter = counter + 1
  return wrk.format(nil, nil, nil,
    before_name .. 'filename="t' .. id .. "-" .. counter .. '.bin"' .. after_name)
end

function response(status, headers, body)
  if status ~= 200 or not body:find(expect, 1, true) then unexpected = unexpected + 1 end
end

function done(summary, latency, requests)
  local total = 0
  for _, thread in ipairs(threads) do total = total + thread:get("unexpected") end
  io.write(string.format("Unexpected responses: %d\n", total))
end
