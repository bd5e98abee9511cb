#!/usr/bin/env bash
# Fails when a C++ file of the project is not formatted as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z -- src tests bench fuzz tools | grep -z -E '\.(cpp|h)$' |
    xargs -0 clang-format --dry-run -Werror
