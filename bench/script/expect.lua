-- wrk script of bench/compare.sh's script page: plain GETs (with the Cookie header that wrk's -H
-- adds); an answer that is not 200 or lacks BENCH_EXPECT (the page's last row) is counted as
-- unexpected, so that an error page under load does not count as a page.
local expect = assert(os.getenv("BENCH_EXPECT"), "BENCH_EXPECT not set")

local threads = {}
unexpected = 0

function setup(thread)
  table.insert(threads, thread)
end

function response(status, headers, body)
  if status ~= 200 or not body:find(expect, 1, true) then unexpected = unexpected + 1 end
end

function done(summary, latency, requests)
  local total = 0
  for _, thread in ipairs(threads) do total = total + thread:get("unexpected") end
  io.write(string.format("Unexpected responses: %d\n", total))
end
