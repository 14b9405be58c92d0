#!/usr/bin/env python3
"""Serves the web build on loopback, as a phone's browser would fetch it from a host.

    serve.py FOLDER [--port N]

Sends the gzip-compressed copy of a file (FILE.gz beside it) to a browser that accepts gzip,
has every file revalidated (the service worker keeps the app), answering 304 when unchanged, and prints "serving on URL" first.
"""

import argparse
import email.utils
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json", ".json": "application/json",
         ".html": "text/html; charset=utf-8", ".png": "image/png"}


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path) or path.endswith(".gz"):
            self.send_error(404)
            return None
        # Revalidation (the service worker caching what the page just loaded) costs no body.
        modified = int(os.stat(path).st_mtime)
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if email.utils.parsedate_to_datetime(since).timestamp() >= modified:
                    self.send_response(304)
                    self.end_headers()
                    return None
            except (TypeError, ValueError):
                pass
        packed = path + ".gz"
        use_gzip = "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(packed)
        body = open(packed if use_gzip else path, "rb")
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1],
                                                   "application/octet-stream"))
        if use_gzip:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(os.fstat(body.fileno()).st_size))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Last-Modified", email.utils.formatdate(modified, usegmt=True))
        self.end_headers()
        return body

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    handler = lambda *a, **k: Handler(*a, directory=args.folder, **k)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    print(f"serving on http://127.0.0.1:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
