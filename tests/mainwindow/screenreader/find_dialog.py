"""The Find dialog's text boxes as a screen reader reads them, over the real accessibility bus.

Run by find_dialog.sh inside a private X server and session bus, with the helper program to start.
It starts the helper (the program's Find dialog, with Qt's accessibility on), finds the Find box by
its role (text, multi-line) and its name, reads its text and caret, inserts text through the
EditableText interface, moves the caret, hears the events that tell of both, does the same in the
Replace box, and checks that the program itself then holds the texts. Every wait has a deadline and
a failure says what it waited for.
"""
import json
import os
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

WAIT_SECONDS = 40


class Failure(Exception):
    pass


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, check, seconds=WAIT_SECONDS):
    """Polls check() (events delivered in between) until it gives something, for at most `seconds`."""
    deadline = time.monotonic() + seconds
    last_error = None
    while True:
        pump()
        try:
            value = check()
            if value:
                return value
        except GLib.Error as error:  # an object that went away while it was read
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise Failure(f"no {what} within {seconds} s{detail}")
        time.sleep(0.05)


def expect(what, actual, expected):
    if actual != expected:
        raise Failure(f"{what}: expected {expected!r}, got {actual!r}")


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def window(app, title):
    for child in app:
        if child is not None and child.name == title:
            return child
    return None


def text_box(window, name):
    def is_box(a):
        return (a is not None and a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
                and a.getState().contains(pyatspi.STATE_MULTI_LINE) and a.name == name)
    return pyatspi.findDescendant(window, is_box, True)


class Events:
    """What the bus tells of text insertions and caret moves, from the boxes named."""

    def __init__(self):
        self.heard = []
        pyatspi.Registry.registerEventListener(self.hear, "object:text-changed:insert", "object:text-caret-moved")

    def hear(self, event):
        try:
            name = event.source.name
        except GLib.Error:
            name = None
        # A text change carries its text; a caret move only its offset.
        if event.type.startswith("object:text-changed"):
            self.heard.append((event.type, name, event.detail1, event.any_data))
        else:
            self.heard.append((event.type, name, event.detail1))

    def wait(self, what, event):
        try:
            wait_for(f"event {what} {event}", lambda: event in self.heard)
        except Failure as failure:
            raise Failure(f"{failure}; heard {self.heard}") from None


def read(box):
    text = box.queryText()
    return text.getText(0, -1), text.caretOffset


def check(helper, events):
    app = wait_for("application of the helper on the accessibility bus", lambda: application(helper.pid))
    dialog = wait_for("window titled 'Find'", lambda: window(app, "Find"))
    find = wait_for("text box named 'Find' (role text, multi-line)", lambda: text_box(dialog, "Find"))
    replace = wait_for("text box named 'Replace' (role text, multi-line)", lambda: text_box(dialog, "Replace"))
    states = find.getState()
    expect("the Find box is editable", states.contains(pyatspi.STATE_EDITABLE), True)
    expect("the Find box's text and caret", read(find), ("", 0))

    editor = find.queryEditableText()
    expect("insertText answered", editor.insertText(0, "needle", 6), True)
    wait_for("'needle' read back from the Find box", lambda: read(find) == ("needle", 6))
    events.wait("insert", ("object:text-changed:insert", "Find", 0, "needle"))
    events.wait("caret moved", ("object:text-caret-moved", "Find", 6))

    text = find.queryText()
    expect("setCaretOffset answered", text.setCaretOffset(3), True)
    events.wait("caret moved", ("object:text-caret-moved", "Find", 3))
    editor.insertText(3, "X", 1)
    wait_for("'neeXdle' read back from the Find box", lambda: read(find) == ("neeXdle", 4))
    expect("the word at 2", list(text.getTextAtOffset(2, pyatspi.TEXT_BOUNDARY_WORD_START)), ["neeXdle", 0, 7])
    expect("the character count", text.characterCount, 7)

    replace.queryEditableText().insertText(0, "pin", 3)
    wait_for("'pin' read back from the Replace box", lambda: read(replace)[0] == "pin")
    events.wait("insert", ("object:text-changed:insert", "Replace", 0, "pin"))


def main():
    helper_path = sys.argv[1]
    # Listening before the program starts: it asks the registry at its start what to send.
    events = Events()
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    with tempfile.TemporaryFile(mode="w+") as errors:
        helper = subprocess.Popen([helper_path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=errors,
                                  env=env, text=True)
        try:
            check(helper, events)
            # Its standard input ends: it prints what its boxes hold, and quits.
            said, _ = helper.communicate(input="", timeout=WAIT_SECONDS)
            expect("the helper's exit code", helper.returncode, 0)
            lines = said.strip().splitlines()
            expect("what the program's boxes hold", json.loads(lines[-1]) if lines else None,
                   {"find": "neeXdle", "replace": "pin"})
        except (Failure, subprocess.TimeoutExpired, GLib.Error) as failure:
            errors.seek(0)
            print(f"find_dialog: FAILED: {failure}", file=sys.stderr)
            print(f"find_dialog: the helper said on standard error:\n{errors.read()}", file=sys.stderr)
            return 1
        finally:
            if helper.poll() is None:
                helper.kill()
                helper.wait()
    print("find_dialog: the Find and Replace boxes were read and edited over the accessibility bus")
    return 0


if __name__ == "__main__":
    sys.exit(main())
