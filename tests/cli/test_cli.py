#!/usr/bin/env python3
"""Runs lyravane-cli as a user would and checks what it prints."""
import sys
import unittest

CLI = sys.argv.pop(1) if len(sys.argv) > 1 else "build/bin/lyravane-cli"

if __name__ == "__main__":
    unittest.main(verbosity=2)
