// A static server for the built page, with the types a browser insists on (application/wasm
// for streaming compilation) and no caching, so a reload fetches the page as built.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
};

export function serve(root, port = 0, host = '127.0.0.1') {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    let file = path.normalize(decodeURIComponent(url.pathname));
    if (file.endsWith('/')) file += 'index.html';
    const full = path.join(root, file);
    if (!full.startsWith(path.resolve(root)) || !fs.existsSync(full) || !fs.statSync(full).isFile()) {
      res.writeHead(404, {'Content-Type': 'text/plain'});
      res.end('not found');
      return;
    }
    // Isolated from other sites, the page's clock is exact to a few microseconds (100 µs
    // otherwise), which the frame costs of bench.html need.
    res.writeHead(200, {
      'Content-Type': kTypes[path.extname(full)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
    });
    fs.createReadStream(full).pipe(res);
  });
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

// Run directly: node serve.mjs ROOT [PORT] [HOST]
if (import.meta.url === `file://${process.argv[1]}`) {
  const [root, port = '8080', host = '0.0.0.0'] = process.argv.slice(2);
  const server = await serve(path.resolve(root), Number(port), host);
  console.log(`Glacimo is at http://localhost:${server.address().port}/`);
}
