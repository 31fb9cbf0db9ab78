// How the Express peers run: `serve(announce)` starts one server and calls announce(port) once
// it listens. With 0 workers it runs in this process; otherwise as a cluster of that many
// worker processes sharing one port (node's cluster module), announced once all listen. Either
// way "Listening on http://127.0.0.1:PORT/" is printed, and SIGTERM stops every process.
import cluster from "node:cluster";

export function runServers(workers, serve) {
  const listening = (port) => console.log(`Listening on http://127.0.0.1:${port}/`);
  if (workers === 0) {
    serve(listening);
  } else if (cluster.isPrimary) {
    let ready = 0;
    let stopping = false;
    cluster.on("listening", (worker, address) => {
      if (++ready === workers) listening(address.port);
    });
    cluster.on("exit", (worker, code, signal) => {
      if (!stopping) {
        console.error(`worker ${worker.process.pid} exited (${signal ?? code})`);
        process.exit(1);
      }
    });
    process.on("SIGTERM", () => {
      stopping = true;
      cluster.disconnect(() => process.exit(0));
    });
    for (let i = 0; i < workers; i++) cluster.fork();
  } else {
    serve(() => {});
  }
}
