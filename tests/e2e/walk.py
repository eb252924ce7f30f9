#!/usr/bin/env python3
"""Walks the real program under an X server, as a user would.

Started from a fresh copy of the program folder (or through the installed
`corvantis` command with a private home), it is driven with xdotool by window
titles and keys only. Every step waits for something a user could see (a
window appearing or going, a part of the screen changing) or for what the
program stored, each wait bounded by a timeout that names what was awaited.

Run it under an X server of its own (--xvfb starts one on a free display),
or under xvfb-run:
    python3 walk.py --xvfb --program DIR
    xvfb-run -a -s "-screen 0 1280x800x24" python3 walk.py --installed
"""

import argparse
import contextlib
import datetime
import os
import re
import select
import shutil
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time

CAPTION = "Kestrune Software's Corvantis - 1975 to 2003"
QUIZ = "Zentrel Multiple Choice Vocabulary Test"
CRITERIA = "Selection Criteria to Start"
SIGNIN = "User Login"
SUMMARY = "Summary and More"
COUNT = "Question Count"
# A window without a caption of its own (the splash and the closing screen)
# carries the application's name.
UNTITLED = "Corvantis"
USER = "Ada Tester"
# A second pupil at the same computer, who signs in and takes no quiz.
SECOND_USER = "Bo Tester"
CLASS = "Class Results"
PROGRESS = "My Progress"
PAST = "Past Quiz"  # followed by the date the quiz finished
ANSWER_CARDS = "Multiple Choice Quiz - With Answers"
EXPORT_CLASS = "Export Class Results"
KEYWORDS = "Tendulkar"
QUIZ_TABLES = ("testdetails", "testque", "testfilter")

POLL = 0.05  # seconds between two looks at the screen or the database


class Failure(Exception):
    pass


def wait_for(what, probe, timeout):
    """Polls probe() until it returns something true; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(POLL)


def run(*args, timeout=30):
    try:
        return subprocess.run(args, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired as e:
        raise Failure(f"{' '.join(args)} did not finish within {timeout} s") from e


def xdo(*args):
    return run("xdotool", *args).stdout


def windows(pid, title):
    """The visible windows of process pid with exactly this title."""
    # The title as the toolkit sets it (_NET_WM_NAME): a window without a
    # caption of its own carries the application's name there only.
    return [w for w in xdo("search", "--onlyvisible", "--pid", str(pid)).split()
            if xdo("getwindowname", w).rstrip("\n") == title]


def describe_windows():
    """What stands on the screen, for a failure's report."""
    lines = []
    for w in xdo("search", "--onlyvisible", "--name", ".*").split():
        lines.append(f"    {w} pid {xdo('getwindowpid', w).strip() or '-'} "
                     f"\"{xdo('getwindowname', w).strip()}\" {geometry(w)}")
    return "\n".join(lines)


def geometry(w):
    values = {}
    for line in xdo("getwindowgeometry", "--shell", w).splitlines():
        name, _, value = line.partition("=")
        values[name] = int(value) if value.lstrip("-").isdigit() else value
    if not all(k in values for k in ("X", "Y", "WIDTH", "HEIGHT")):
        return None
    return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]


def placed(w):
    """Where window w stands; a failure when it has gone."""
    box = geometry(w)
    if not box:
        raise Failure(f"the window {w} went before it could be looked at")
    return box


def grab(box):
    """The raw pixels of a part of the screen: (left, top, width, height)."""
    x, y, w, h = box
    out = subprocess.run(
        ["import", "-silent", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage",
         "-depth", "8", "rgb:-"], capture_output=True, timeout=30)
    if out.returncode != 0:
        raise Failure(f"cannot read the screen: {out.stderr.decode(errors='replace')}")
    return out.stdout


def query(db, sql, args=()):
    con = sqlite3.connect(f"file:{db}?mode=ro", uri=True, timeout=10)
    try:
        return con.execute(sql, args).fetchall()
    finally:
        con.close()


class Program:
    """One running copy of the program and what it is walked through."""

    def __init__(self, command, folder, env, shots, log):
        self.folder = folder
        self.controlpath = env.get("CORVANTIS_TEST_CONTROL")
        self.db = os.path.join(folder, "Data", "ZentrelData.db")
        self.shots = shots
        self.env = env
        self.log = log
        self.process = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT,
                                         stdin=subprocess.DEVNULL)
        self.main = None
        self.pictures = set()  # the names of the pictures taken once per walk

    # --- windows and keys -------------------------------------------------

    def window(self, title, timeout=20, what=None):
        return wait_for(what or f'the window "{title}"', lambda: self._alive_and(
            lambda: (windows(self.process.pid, title) or [None])[0]), timeout)

    def gone(self, title, timeout=20):
        wait_for(f'the window "{title}" to go', lambda: self._alive_and(
            lambda: not windows(self.process.pid, title)), timeout)

    def _alive_and(self, probe):
        if self.process.poll() is not None:
            raise Failure(f"the program ended early with exit code {self.process.returncode}")
        return probe()

    def keys(self, w, *keys):
        xdo("windowfocus", "--sync", w)
        xdo("key", "--delay", "40", *keys)

    def type(self, w, text):
        xdo("windowfocus", "--sync", w)
        xdo("type", "--delay", "40", text)

    def changed(self, box, before, timeout, what):
        wait_for(what, lambda: self._alive_and(lambda: grab(box) != before), timeout)

    def back_to(self, box, before, timeout, what):
        wait_for(what, lambda: self._alive_and(lambda: grab(box) == before), timeout)

    def shoot(self, name, *extra):
        """A picture of the main window and whatever windows stand on it."""
        if not self.shots:
            return
        # A window that has gone (the program ended) leaves the whole screen.
        boxes = [b for b in (geometry(w) for w in (self.main, *extra) if w) if b]
        boxes = boxes or [(0, 0, 1280, 800)]
        left = max(0, min(b[0] for b in boxes))
        top = max(0, min(b[1] for b in boxes))
        right = max(b[0] + b[2] for b in boxes)
        bottom = max(b[1] + b[3] for b in boxes)
        path = os.path.join(self.shots, name + ".png")
        out = run("import", "-silent", "-window", "root", "-crop",
                  f"{right - left}x{bottom - top}+{left}+{top}", "+repage", path)
        if out.returncode != 0:
            raise Failure(f"cannot take the picture {path}: {out.stderr}")
        print(f"  picture {path}")

    # --- the test control ---------------------------------------------------

    def control(self, request):
        """One request to the program's test control, and its answer."""
        def connected():
            sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                sock.connect(self.controlpath)
                return sock
            except OSError:
                sock.close()
                return None
        sock = wait_for("the test control to listen", lambda: self._alive_and(connected), 10)
        with sock:
            sock.settimeout(10)
            sock.sendall(request.encode() + b"\n")
            answer = b""
            while not answer.endswith(b"\n"):
                chunk = sock.recv(4096)
                if not chunk:
                    raise Failure(f"the test control hung up on {request!r}")
                answer += chunk
        return answer.decode().rstrip("\n")

    # --- the database -----------------------------------------------------

    def rows(self, sql, args=()):
        return query(self.db, sql, args)

    def counter(self, name):
        found = self.rows("SELECT curval FROM nxtval WHERE upper(tablename) = ?", (name,))
        return found[0][0] if found else 0

    def latest_quiz(self):
        found = self.rows("SELECT qid, totalque FROM testque ORDER BY qid DESC LIMIT 1")
        return found[0] if found else None

    def answered(self, qid):
        return self.rows("SELECT vocabid, isright FROM testdetails WHERE qid = ? AND attempted = 1",
                         (qid,))

    # --- the steps ----------------------------------------------------------

    def start_and_sign_in(self):
        step("the splash screen, then the start screen and the sign-in dialog")
        self.main = self.window(CAPTION, 30, "the main window")
        signin = self.window(SIGNIN, 30, "the sign-in dialog after the splash screen")
        # The pointer away from every control, so nothing shows its hover look.
        xdo("mousemove", "1279", "799")
        self.type(signin, USER)
        self.keys(signin, "Return")
        self.gone(SIGNIN)
        wait_for("the name signed in to be stored",
                 lambda: self.rows("SELECT cloginid FROM userinfo") == [(USER,)], 10)
        self.shoot("start")

    def start_quiz(self):
        step(f'"Quiz" > "Start...", keywords "{KEYWORDS}", OK and the greeting')
        quizzes = self.counter("TESTQUE")
        self.keys(self.main, "alt+q")
        self.keys(self.main, "s")
        criteria = self.window(CRITERIA)
        self.keys(criteria, "alt+k")
        self.type(criteria, KEYWORDS)
        self.shoot("criteria", criteria)
        box = placed(criteria)
        before = grab(box)
        self.keys(criteria, "Return")
        wait_for("the quiz to be stored", lambda: self.counter("TESTQUE") == quizzes + 1, 10)
        # The criteria file is written after the quiz is stored: it may come
        # a moment later.
        try:
            wait_for("the criteria file", lambda: os.path.exists(
                os.path.join(self.folder, "testcri.txt")), 10)
        except Failure:
            raise Failure("starting a quiz wrote no criteria file") from None
        # The greeting stands on the criteria form until the quiz form opens.
        self.changed(box, before, 5, "the greeting on the criteria form")
        self.shoot("greeting", criteria)
        self.gone(CRITERIA, 15)

    def settled(self, form, what):
        """Waits until the window has drawn itself at its new size: two looks
        a moment apart find the same pixels."""
        def same():
            box = placed(form)
            first = grab(box)
            time.sleep(POLL * 4)
            return placed(form) == box and grab(box) == first
        wait_for(what, lambda: self._alive_and(same), 10)

    def projector(self, form):
        """The quiz at its design size, grown with the main window, and on F11
        over the whole screen; then back as it was."""
        step("the quiz panel: 760 x 440, grown with the main window, full screen by F11")
        main = placed(self.main)
        # The main window at its smallest: the panel at its design size.
        xdo("windowsize", "--sync", self.main, "795", "520")
        wait_for("the quiz panel at 760 x 440 in the smallest main window",
                 lambda: self._alive_and(lambda: placed(form)[2:] == (760, 440)), 10)
        self.settled(form, "the quiz panel drawn at 760 x 440")
        self.shoot("quiz-design", form)
        xdo("windowsize", "--sync", self.main, "1280", "780")
        wait_for("the quiz panel to grow with the main window",
                 lambda: self._alive_and(lambda: placed(form)[2] > 1000), 10)
        self.settled(form, "the grown quiz panel drawn")
        self.shoot("quiz-large", form)
        self.keys(form, "F11")
        wait_for("the quiz panel to fill the screen",
                 lambda: self._alive_and(lambda: placed(form)[2:] == (1280, 800)), 10)
        self.settled(form, "the quiz panel drawn over the whole screen")
        self.shoot("quiz-full", form)
        self.keys(form, "F11")
        wait_for("the quiz panel to leave the full screen",
                 lambda: self._alive_and(lambda: placed(form)[2] < 1280), 10)
        xdo("windowsize", "--sync", self.main, str(main[2]), str(main[3]))
        wait_for("the quiz panel to follow the main window back",
                 lambda: self._alive_and(lambda: placed(form)[2] < 1000), 10)

    def take_quiz(self, letters, projector=False):
        """Answers every question of the quiz on show by the keys A to D."""
        form = self.window(QUIZ, 15, "the quiz form")
        if projector:
            self.projector(form)
        qid, total = self.latest_quiz()
        stored = self.rows("SELECT count(*) FROM testdetails WHERE qid = ?", (qid,))[0][0]
        if total < 1 or stored != total:
            raise Failure(f"quiz {qid} counts {total} questions but stores {stored}")
        step(f"quiz {qid}: {total} questions answered by the keys A to D")
        x, y, w, h = placed(form)
        # The lower left corner of the form, where the callouts show (up to
        # the box beside it that tells the answer), and the band across its
        # top where the question stands.
        callout = (x, y + h * 3 // 4, w * 36 // 100, h // 4)
        question = (x, y + h * 12 // 100, w, h * 14 // 100)
        for n in range(1, total + 1):
            letter = letters[(n - 1) % len(letters)]
            before = grab(callout)
            asked = grab(question)
            done = {vocabid for vocabid, _ in self.answered(qid)}

            def press():
                # A key that still meets the last answer's callout does
                # nothing (so does one pressed at once after Next cut that
                # callout short), so it is pressed again until the answer
                # is stored.
                self.keys(form, letter)
                end = time.monotonic() + 0.5
                while time.monotonic() < end:
                    new = [r for r in self.answered(qid) if r[0] not in done]
                    if new:
                        return new[0]
                    time.sleep(POLL)
                return None

            vocabid, right = wait_for(f"answer {n} of quiz {qid} to be stored", press, 20)
            print(f"  {time.monotonic() - STARTED:5.1f} s  question {n}: {letter.upper()} is "
                  f"{'right' if right else 'wrong'}")
            name = "quiz-right" if right else "quiz-wrong"
            if name not in self.pictures:
                self.pictures.add(name)
                self.shoot(name, form)
            if n < total:
                # Next ends the callout at once and brings the next question;
                # three seconds after a right answer the form goes on by
                # itself, and then Space would answer the next question.
                if grab(question) == asked:
                    self.keys(form, "space")
                self.changed(question, asked, 10, f"question {n + 1} of quiz {qid} to show")
            else:
                self.back_to(callout, before, 15,
                             "the answer's and the game-over callouts to end")
        answered = self.answered(qid)
        if len(answered) != total:
            raise Failure(f"quiz {qid}: {len(answered)} of {total} questions stored as answered")
        return qid, [v for v, right in answered if not right]

    def to_summary(self, picture):
        step('the end of the quiz: "Results" opens "Summary and More"')
        form = self.window(QUIZ)
        if picture:
            self.shoot("quiz-end", form)
        # After the last answer "Results" has the focus and is the default.
        self.keys(form, "Return")
        summary = self.window(SUMMARY, 15, "the results summary")
        self.gone(QUIZ)
        return summary

    def follow_up(self, summary, wrong):
        step(f'"Take Quiz on Incorrectly Answered Questions" ({len(wrong)} questions)')
        self.keys(summary, "alt+w")
        self.keys(summary, "Home", "Return")
        self.gone(SUMMARY)
        return self.take_quiz_on(["b", "c", "d", "a"], wrong,
                                 "the follow-up quiz", "the questions answered wrongly")

    def take_quiz_on(self, letters, wanted, what, which):
        """Answers the quiz on show, which must ask exactly the questions wanted, and opens
        its summary."""
        qid, _ = self.take_quiz(letters)
        asked = {v for (v,) in self.rows("SELECT vocabid FROM testdetails WHERE qid = ?", (qid,))}
        if asked != set(wanted):
            raise Failure(f"{what} asks {sorted(asked)}, not {which} {sorted(wanted)}")
        return self.to_summary(False)

    def practise_weak_spots(self, first, wrong):
        """The wrong answers of quiz `first` come back the day after it, not before."""
        step(f'"Quiz" > "Practise Weak Spots...": greyed on the day of quiz {first}, '
             f'its {len(wrong)} wrong answers the next day')
        finished = self.rows("SELECT finishedat FROM pastresult WHERE qid = ?", (first,))
        if not finished:
            raise Failure(f"quiz {first} is not in the record of progress")
        day = datetime.datetime.fromisoformat(finished[0][0]).date()
        after = day + datetime.timedelta(days=1)
        if self.control(f"clock {day.isoformat()}T23:59:59") != "ok":
            raise Failure("the test control did not take the clock")
        expected = f"ok off Nothing is due before {after.day} {after.strftime('%B %Y')}."
        said = self.control("entry mnuweakspots")
        if said != expected:
            raise Failure(f"at the end of the day of the quiz the entry says {said!r}, "
                          f"not {expected!r}")
        self.control(f"clock {after.isoformat()}T00:00:01")
        said = self.control("entry mnuweakspots")
        count = len(wrong)
        expected = ("ok on 1 question is due for practice." if count == 1 else
                    f"ok on {count} questions are due for practice.")
        if said != expected:
            raise Failure(f"the next day the entry says {said!r}, not {expected!r}")
        quizzes = self.counter("TESTQUE")
        self.keys(self.main, "alt+q")
        if self.shots:
            # The entry highlighted (the third of the menu), its text in the
            # status bar.
            self.keys(self.main, "Down", "Down")
            time.sleep(POLL * 4)
            self.shoot("weakspots-menu")
        self.keys(self.main, "w")
        wait_for("the practice quiz to be stored", lambda: self.counter("TESTQUE") == quizzes + 1,
                 10)
        return self.take_quiz_on(["c", "d", "a", "b"], wrong, "the practice quiz",
                                 "the questions answered wrongly the day before")

    def close_summary(self, summary):
        step("Close the summary")
        self.keys(summary, "Escape")
        self.gone(SUMMARY)

    def question_count(self):
        step('"File" > "Print" > "Question Count" and its preview')
        self.keys(self.main, "alt+f")
        self.keys(self.main, "p")
        self.keys(self.main, "c")
        preview = self.window(COUNT, 30, "the question count's preview")
        if not os.path.exists(os.path.join(self.folder, "ttable.db")):
            raise Failure("the question count left no work table behind its preview")
        self.shoot("preview", preview)
        self.keys(preview, "Escape")
        self.gone(COUNT)

    def change_user(self, name):
        step(f'"File" > "Change User Login..." as "{name}"')
        self.keys(self.main, "alt+f")
        self.keys(self.main, "c")
        dialog = self.window(SIGNIN, 15, "the change-of-user dialog")
        # The name box comes with its text selected: typing replaces it.
        self.type(dialog, name)
        self.keys(dialog, "Return")
        self.gone(SIGNIN)
        wait_for(f'"{name}" to be stored as the last name signed in',
                 lambda: self.rows("SELECT cloginid FROM userinfo") == [(name,)], 10)

    def class_results(self, exported, quizzes):
        step('"Quiz" > "Class Results..." lists both users; "Export..." writes them')
        self.keys(self.main, "alt+q")
        self.keys(self.main, "c")
        form = self.window(CLASS, 15, "the Class Results form")
        self.settled(form, "the Class Results form drawn")
        self.shoot("class-results", form)
        self.keys(form, "alt+x")
        dialog = self.window(EXPORT_CLASS, 15, "the export's file dialog")
        self.keys(dialog, "ctrl+a")
        self.type(dialog, exported)
        self.keys(dialog, "Return")
        self.gone(EXPORT_CLASS)
        told = wait_for("the message that the export is written",
                        lambda: [w for w in windows(self.process.pid, CAPTION)
                                 if w != self.main], 10)[0]
        self.keys(told, "Return")
        with open(exported, encoding="utf-8") as f:
            lines = [line.split("\t") for line in f.read().split("\n")[1:] if line]
        listed = [(line[0], line[1]) for line in lines]
        if listed != [(USER, str(quizzes)), (SECOND_USER, "0")]:
            raise Failure(f"Class Results lists {listed}, not {USER} with {quizzes} quizzes "
                          f"and {SECOND_USER} with none")
        self.keys(form, "Escape")
        self.gone(CLASS)

    def reopen_past_quiz(self):
        """After a restart the newest quiz of the record reopens from My
        Progress with its answers, and its quiz cards print them."""
        step('started again: "Quiz" > "My Progress...", Enter on the newest quiz: '
             '"Past Quiz" with its answers, and its quiz cards with answers')
        newest = self.rows("SELECT qid, quizdate, marks, possible FROM pastresult "
                           "WHERE username = ? ORDER BY finishedat DESC, resultid DESC LIMIT 1",
                           (USER,))
        if not newest:
            raise Failure("the record of progress holds no quiz of " + USER)
        qid, quizdate, marks, possible = newest[0]
        kept = self.rows("SELECT vocabulary, givenopt, rightopt, shortmeaning FROM pastanswer "
                         "WHERE qid = ? AND quizdate = ? ORDER BY seq", (qid, quizdate))
        if not kept:
            raise Failure(f"the answers of quiz {qid} were not kept")
        self.keys(self.main, "alt+q")
        self.keys(self.main, "p")
        progress = self.window(PROGRESS, 15, "My Progress")
        if self.control("key grdPast Return") != "ok":
            raise Failure("My Progress has no list of quizzes")
        finished = datetime.datetime.fromisoformat(self.rows(
            "SELECT finishedat FROM pastresult WHERE qid = ? AND quizdate = ?",
            (qid, quizdate))[0][0])
        # The date as My Progress shows it.
        caption = f"{PAST} \u2014 {finished.day} {finished.strftime('%b %Y, %H:%M')}"
        past = self.window(caption, 15, "the past quiz")
        self.settled(past, "the past quiz drawn")
        self.shoot("past-quiz", past)
        said = self.control("label lblScore")
        whole = lambda v: str(int(v)) if float(v).is_integer() else str(v)
        if not said.startswith(f"ok {whole(marks)} of {whole(possible)} marks"):
            raise Failure(f"the past quiz shows {said!r}, not quiz {qid}'s "
                          f"{marks} of {possible} marks")
        if self.control("click cmdPrint") != "ok" or \
                self.control("choose mnuPrint Quiz Cards with Answers") != "ok":
            raise Failure("the past quiz offers no quiz cards with answers")
        preview = self.window(ANSWER_CARDS, 30, "the preview of the quiz cards with answers")
        self.shoot("past-quiz-cards", preview)
        # The cards are printed from the answers kept: each question with the
        # correct answer, and the user's answer where one was given.
        cards = query(os.path.join(self.folder, "rvocab.db"),
                      "SELECT vocabulary, correctans FROM rvocab")
        if [c[0] for c in cards] != [k[0] for k in kept] or \
                [c[1] for c in cards] != [k[3][:50] for k in kept]:
            raise Failure(f"the quiz cards print {cards}, not the answers kept {kept}")
        self.keys(preview, "Escape")
        self.gone(ANSWER_CARDS)
        self.keys(past, "Escape")
        self.gone(caption)
        self.keys(progress, "Escape")
        self.gone(PROGRESS)

    def exit(self):
        step('"Exit" and Esc on the closing screen')
        self.keys(self.main, "alt+f")
        self.keys(self.main, "x")
        closing = self.window(UNTITLED, 20, "the closing screen")
        self.shoot("closing", closing)
        self.keys(closing, "Escape")
        try:
            code = self.process.wait(20)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end within 20 s of Esc on the closing screen")
        if code != 0:
            raise Failure(f"the program ended with exit code {code}")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(10)


STARTED = time.monotonic()


def step(text):
    print(f"- {time.monotonic() - STARTED:5.1f} s  {text}", flush=True)


def second_copy(first, command, env):
    """A second start while the first runs is refused; the first runs on."""
    step('a second copy: "Cannot run more than one Instance!" and it ends')
    second = subprocess.Popen(command, env=env, stdout=first.log, stderr=subprocess.STDOUT,
                              stdin=subprocess.DEVNULL)
    try:
        box = wait_for("the second copy's message box",
                       lambda: (windows(second.pid, CAPTION) or [None])[0]
                       if second.poll() is None else "ended", 30)
        if box == "ended":
            raise Failure(f"the second copy ended ({second.returncode}) without its message")
        first.shoot("second-copy", box)
        first.keys(box, "Return")
        try:
            code = second.wait(15)
        except subprocess.TimeoutExpired:
            raise Failure("the second copy did not end after its message was answered")
        if code != 0:
            raise Failure(f"the refused second copy ended with exit code {code}")
    finally:
        if second.poll() is None:
            second.kill()
            second.wait(10)
    # Its words, from the message log the program writes when asked to.
    log = os.path.join(env["HOME"], "second-copy-messages.log")
    third = subprocess.run(command, env=dict(env, CORVANTIS_MESSAGE_LOG=log),
                           stdout=first.log, stderr=subprocess.STDOUT, timeout=30)
    with open(log, encoding="utf-8") as f:
        said = f.read().splitlines()
    if third.returncode != 0 or said != ["3|Cannot run more than one Instance!"]:
        raise Failure(f"a second copy said {said} and ended with {third.returncode}")
    if first.process.poll() is not None or not windows(first.process.pid, CAPTION):
        raise Failure("the first copy did not keep running beside the refused second")


def fresh_program(source, into):
    """The program folder as the build assembles it, with clean data."""
    folder = os.path.join(into, "program")
    os.makedirs(folder)
    for entry in os.listdir(source):
        path = os.path.join(source, entry)
        if os.path.isdir(path):
            shutil.copytree(path, os.path.join(folder, entry), symlinks=True)
        elif entry == "dormel":
            shutil.copy2(path, folder)
    # Whatever a run from the build tree left in Data goes: the clean copy.
    shutil.rmtree(os.path.join(folder, "Data"), ignore_errors=True)
    shutil.copytree(os.path.join(folder, "RESTOREDATA"), os.path.join(folder, "Data"))
    return folder


def environment(home):
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, mode=0o700)
    env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "QT_"))}
    env.update(HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               QT_QPA_PLATFORM="xcb", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    return env


UNACTIONABLE = re.compile(r"PulseAudio|No audio device|qt\.multimedia|XDG_RUNTIME_DIR")


def check_quiz_tables_empty(program):
    for table in QUIZ_TABLES:
        left = program.rows(f"SELECT count(*) FROM {table}")[0][0]
        if left:
            raise Failure(f"{table} still holds {left} records after the end")


@contextlib.contextmanager
def walking(command, folder, env, shots, work):
    """The program started for one walk; on a failure, what the screen shows."""
    logpath = os.path.join(work, "program.log")
    log = open(logpath, "w")
    program = Program(command, folder, env, shots, log)
    try:
        yield program
    except Failure:
        print("  visible windows:\n" + describe_windows())
        program.shoot("failure")
        raise
    finally:
        program.stop()
        log.close()
        report_log(logpath)
    # A machine without a sound server is an ordinary one: the program plays
    # on in silence and says nothing of it (Qt's logging rules are left as a
    # user has them, unset).
    with open(logpath, encoding="utf-8", errors="replace") as f:
        noise = [line.strip() for line in f if UNACTIONABLE.search(line)]
    if noise:
        raise Failure("the program warned of what a user cannot act on: " + "; ".join(noise[:5]))


def check_after_exit(program, files_before, quizzes_before, quizzes_taken):
    step("after the end: empty quiz tables, a higher quiz counter, no work file, "
         "the record of progress kept")
    check_quiz_tables_empty(program)
    counter = program.counter("TESTQUE")
    if counter != quizzes_before + quizzes_taken:
        raise Failure(f"the quiz counter is {counter}, not {quizzes_before} + {quizzes_taken}")
    # Every finished quiz is in the record, which outlasts the run, and in
    # its copy beside the database.
    files_expected = sorted(set(files_before) | {"MyProgress.tsv", "MyAnswers.tsv"})
    files_after = sorted(e for e in os.listdir(program.folder)
                         if os.path.isfile(os.path.join(program.folder, e)))
    if files_after != files_expected:
        raise Failure(f"the program folder holds {files_after} after the end, "
                      f"{files_before} before the start")
    with open(os.path.join(program.folder, "MyProgress.tsv"), encoding="utf-8") as f:
        kept = [line for line in f.read().split("\n")[1:] if line]
    if len(kept) != quizzes_taken:
        raise Failure(f"MyProgress.tsv keeps {len(kept)} quizzes, not {quizzes_taken}")


def walk_program(source, shots, work):
    folder = fresh_program(source, work)
    home = os.path.join(work, "home")
    os.makedirs(home)
    env = environment(home)
    # Only this walk drives the program through its test control: a user's
    # program never listens there.
    env["CORVANTIS_TEST_CONTROL"] = os.path.join(work, "control")
    command = [os.path.join(folder, "dormel")]
    files_before = sorted(e for e in os.listdir(folder) if os.path.isfile(os.path.join(folder, e)))
    with walking(command, folder, env, shots, work) as program:
        quizzes_before = program.counter("TESTQUE")
        program.start_and_sign_in()
        # A second copy is a user's: it listens for no test control (and
        # would end at once on finding the first copy's).
        second_copy(program, command,
                    {k: v for k, v in env.items() if k != "CORVANTIS_TEST_CONTROL"})
        program.start_quiz()
        first, wrong = program.take_quiz(["a", "b", "c", "d"], projector=True)
        summary = program.to_summary(True)
        program.shoot("summary", summary)
        taken = 1
        if wrong:
            summary = program.follow_up(summary, wrong)
            taken = 2
        else:
            print("  every answer was right: no follow-up quiz is offered")
        program.close_summary(summary)
        if wrong:
            summary = program.practise_weak_spots(first, wrong)
            program.close_summary(summary)
            taken += 1
        else:
            print("  every answer was right: no weak spot to practise")
        program.question_count()
        # A retake is not a quiz of its own in Class Results.
        program.change_user(SECOND_USER)
        program.class_results(os.path.join(home, "class.tsv"), 1)
        program.exit()
        check_after_exit(program, files_before, quizzes_before, taken)
        for name in ("quiz-right", "quiz-wrong"):
            if shots and name not in program.pictures:
                print(f"  (no {name} picture this time: the random deal gave no such answer)")
    # The program left and started again: the quiz tables are empty, the
    # record and its answers are not.
    with walking(command, folder, env, shots, work) as program:
        program.start_and_sign_in()
        program.reopen_past_quiz()
        program.exit()
        check_quiz_tables_empty(program)


def walk_installed(shots, work):
    home = os.path.join(work, "home")
    os.makedirs(home)
    env = environment(home)
    launcher = shutil.which("corvantis")
    if not launcher:
        raise Failure("the corvantis command is not installed")
    folder = os.path.join(home, ".local", "share", "corvantis")
    with walking([launcher], folder, env, shots, work) as program:
        program.start_and_sign_in()
        program.start_quiz()
        form = program.window(QUIZ, 15, "the quiz form")
        # Esc asks whether to quit the quiz; Yes leaves it and the menu
        # comes back.
        program.keys(form, "Escape")
        box = wait_for("the question whether to quit the quiz",
                       lambda: [w for w in windows(program.process.pid, CAPTION)
                                if w != program.main], 10)[0]
        program.keys(box, "alt+y")
        program.gone(QUIZ)
        program.exit()
        check_quiz_tables_empty(program)
        if program.counter("TESTQUE") != 1:
            raise Failure("the installed program's quiz counter did not move to 1")
        step("corvantis --export FILE writes FILE in the user's folder")
        try:
            out = subprocess.run([launcher, "--export", "mine.tsv"], cwd=work, env=env,
                                 capture_output=True, text=True, timeout=60)
        except OSError as e:
            raise Failure(f"cannot start {launcher} again: {e}") from e
        exported = os.path.join(work, "mine.tsv")
        if out.returncode != 0 or not os.path.isfile(exported):
            raise Failure(f"corvantis --export mine.tsv ended with {out.returncode} and wrote "
                          f"no {exported}: {out.stdout}{out.stderr}")
        with open(exported, encoding="utf-8") as f:
            header = f.readline()
        if "\t" not in header:
            raise Failure(f"the exported file starts with {header!r}, not a header of columns")


def report_log(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read().strip()
    if text:
        print("  the program's own output:")
        for line in text.splitlines()[-40:]:
            print("    " + line)


@contextlib.contextmanager
def own_xserver():
    """An X server of this walk's own; it picks a free display itself."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x24",
                               "-nolisten", "tcp"], pass_fds=(write,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    try:
        number = b""
        deadline = time.monotonic() + 30
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read], [], [], left)[0]:
                raise Failure("the X server did not start within 30 s")
            chunk = os.read(read, 16)
            if not chunk:
                raise Failure(f"the X server ended at start with exit code {server.wait()}")
            number += chunk
        os.environ["DISPLAY"] = ":" + number.decode().strip()
        yield
    finally:
        os.close(read)
        server.terminate()
        try:
            server.wait(10)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    where = parser.add_mutually_exclusive_group(required=True)
    where.add_argument("--program", help="the assembled program folder to copy and walk")
    where.add_argument("--installed", action="store_true",
                       help="walk the installed corvantis command")
    parser.add_argument("--shots", help="folder for the pictures taken on the way")
    parser.add_argument("--xvfb", action="store_true",
                        help="start an X server of its own instead of using $DISPLAY")
    args = parser.parse_args()
    if not args.xvfb and not os.environ.get("DISPLAY"):
        print("No X display: pass --xvfb or run this under xvfb-run.", file=sys.stderr)
        return 2
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="corvantis-walk-") as work:
        try:
            with own_xserver() if args.xvfb else contextlib.nullcontext():
                if args.installed:
                    walk_installed(args.shots, work)
                else:
                    walk_program(os.path.abspath(args.program), args.shots, work)
        except Failure as e:
            print(f"FAILED: {e}", file=sys.stderr)
            return 1
    print(f"passed in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
