"""The end of an interop check script: its failures and its summary."""


def finish(failures, summary):
    """Prints each failure and the summary line; the exit status."""
    for f in failures:
        print("FAILED:", f)
    print(summary)
    return 1 if failures else 0
