#!/usr/bin/env bash
# Installs what is missing, builds the release binaries and starts the application:
# isapi-httpd serving QuillsteadExtension.so at http://127.0.0.1:8080/quillstead/ (settings:
# isapi-httpd --help, or the QUILLSTEAD_* environment variables).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target isapi-httpd QuillsteadExtension
storage="${QUILLSTEAD_STORAGE:-./drive_c}"
echo "Uploads are stored in: $(realpath -m "$storage")"
exec build/release/platform/httpd/isapi-httpd --client-files client "$@" \
  build/release/hosts/extension/QuillsteadExtension.so
