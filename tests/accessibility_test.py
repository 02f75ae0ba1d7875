"""Plays the game through AT-SPI, as a screen reader user would: every screen's controls
have their role and a name, the word on the reveal is in the tree only while it is shown,
dialogs are dialogs, the talk's dial says the time left, and a whole round is played by
accessibility actions alone. Run by accessibility_test.sh inside a D-Bus session."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

SKIP = 77
SHOW = "見る（長押し）"  # the hold-to-see button; its press action shows the word at once
WORDS = ("うどん", "そば")
failures = []


def skip(why):
    print("skipped: " + why)
    sys.exit(SKIP)


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr)
    return ok


def start_xvfb():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "720x1280x24", "-nolisten", "tcp"],
                              pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    with os.fdopen(read, "rb") as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        skip("Xvfb does not start here")
    return server, ":" + number.decode()


def nodes(root):
    """Every node under root, depth first (the tree holds every screen, shown or not)."""
    stack = [root]
    while stack:
        node = stack.pop()
        yield node
        try:
            stack.extend(reversed([node.getChildAtIndex(i) for i in range(node.childCount)]))
        except Exception:
            pass


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def role(node):
    return node.getRoleName()


def shown(app, role_name=None, name=None):
    return [n for n in nodes(app) if showing(n) and (role_name is None or role(n) == role_name)
            and (name is None or n.name == name)]


def wait_for(what, probe, seconds=15):
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    raise AssertionError("never came: " + what)


def control(app, name, role_name="push button", within=None):
    try:
        return wait_for(f"{role_name} {name}", lambda: [n for n in shown(within or app, role_name, name)])[0]
    except AssertionError as e:
        raise AssertionError(f"{e}; shown: {sorted((role(n), n.name) for n in shown(app) if n.name)}") from None


def act(node):
    """The node's first action: what a screen reader's activate does (Press, Toggle)."""
    action = node.queryAction()
    check(action.nActions > 0, f"{node.name}: no action")
    action.doAction(0)


def press(app, name, role_name="push button", within=None):
    act(control(app, name, role_name, within))


def check_screen(app, screen, expected):
    """Every control shown has a role of its kind and a name a listener can use."""
    nodes_shown = shown(app)
    for node in nodes_shown:
        r = role(node)
        check(r != "unknown", f"{screen}: a node without a role ({node.name!r})")
        if r in ("push button", "check box", "toggle button"):
            check(bool(node.name.strip()), f"{screen}: a {r} without a name")
            check(not re.fullmatch(r"[\s+\-−‹›<>♪]*", node.name), f"{screen}: {r} named only by a symbol: {node.name!r}")
    names = {(role(n), n.name) for n in nodes_shown}
    for want in expected:
        check(want in names, f"{screen}: no {want[0]} {want[1]!r}; shown: {sorted(names)}")


def words_in_tree(app):
    return [n.name for n in nodes(app) if n.name in WORDS]


def main():
    game = sys.argv[1]
    server, display = start_xvfb()
    work = tempfile.mkdtemp()
    bank = os.path.join(work, "bank.csv")
    with open(bank, "w", encoding="utf-8") as f:
        f.write("category,name1,name2,child\n一般,うどん,そば,1\n")
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        desktop.childCount
    except Exception as e:
        server.kill()
        skip(f"the accessibility bus does not start here: {e}")
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               ODDWORD_AUDIO_DEVICE="null", XDG_RUNTIME_DIR=work)
    env.pop("WAYLAND_DISPLAY", None)
    player = subprocess.Popen([game, "--data-dir", os.path.join(work, "data"), "--houseads", "off", "--bank", bank], env=env)
    try:
        def the_app():
            for i in range(desktop.childCount):
                a = desktop.getChildAtIndex(i)
                try:
                    if a is not None and a.get_process_id() == player.pid:
                        return [a]
                except Exception:
                    pass
            return []
        app = wait_for("the game on the accessibility bus", the_app, 30)[0]
        play(app)
    finally:
        player.terminate()
        try:
            player.wait(10)
        except subprocess.TimeoutExpired:
            player.kill()
        server.terminate()
        server.wait(10)
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        sys.exit(1)
    print("ok: a round played by accessibility actions alone")


def play(app):
    control(app, "はじめる")
    check_screen(app, "title", [("push button", "はじめる"), ("push button", "あそびかた"), ("push button", "お題を追加"),
                                ("push button", "広告を消す"), ("push button", "プライバシーポリシー"),
                                ("check box", "サウンドをオフにする")])
    press(app, "はじめる")
    control(app, "設定完了")
    check_screen(app, "settings", [("push button", "プレイヤーを増やす"), ("push button", "プレイヤーを減らす"),
                                   ("check box", "おまかせ（人数をランダムに）"), ("label", "3"), ("push button", "設定完了")])
    press(app, "設定完了")

    seen = []
    for turn in range(3):
        control(app, SHOW)
        check(not words_in_tree(app), f"reveal {turn + 1}: a word is in the tree before 見る: {words_in_tree(app)}")
        if turn == 0:
            check_screen(app, "reveal", [("push button", SHOW), ("push button", "お題を変える")])
        press(app, SHOW)
        word = wait_for("the word", lambda: [n.name for n in shown(app, "label") if n.name in WORDS])[0]
        seen.append(word)
        press(app, "覚えた")
        wait_for("the word put away", lambda: not words_in_tree(app) or turn == 2 and not shown(app, "label", word))
        check(not [n for n in nodes(app) if n.name == word and not showing(n)],
              f"reveal {turn + 1}: the word stays in a hidden label")
    check(sorted(set(seen)) == sorted(WORDS), f"the three players saw {seen}")

    press(app, "ゲームスタート")
    dial = wait_for("the talk's dial", lambda: shown(app, "progress bar"))[0]
    check(re.fullmatch(r"残り (\d+分(\d+秒)?|\d+秒)", dial.name) is not None, f"the dial says {dial.name!r}")
    check_screen(app, "talk", [("push button", "ストップ"), ("push button", "ゲームを終了")])

    # The dialog is a dialog, named by its question; nothing under it acts meanwhile.
    press(app, "ゲームを終了")
    dialog = wait_for("the finish dialog", lambda: [n for n in shown(app, "dialog") if "ゲームを終了" in n.name])[0]
    press(app, "ストップ")  # under the dialog
    time.sleep(0.3)
    check(not shown(app, "push button", "再開"), "a button under the open dialog acted")
    press(app, "いいえ", within=dialog)
    wait_for("the dialog closed", lambda: not [n for n in shown(app, "dialog") if "ゲームを終了" in n.name])

    press(app, "ストップ")
    press(app, "話し合いを終える")
    press(app, "結果を見る")
    control(app, "もう一度（同じメンバーで）")
    names = {n.name for n in shown(app, "label")}
    check(set(WORDS) <= names, f"the result names both words: {sorted(names)}")
    # A button of a screen that is not shown does nothing, whatever a tool asks of it.
    hidden = [n for n in nodes(app) if n.name == "はじめる" and not showing(n)]
    check(bool(hidden), "the title's button is in the tree while hidden")
    if hidden:
        act(hidden[0])
        time.sleep(0.3)
        check(bool(shown(app, "push button", "もう一度（同じメンバーで）")), "a hidden button acted")


if __name__ == "__main__":
    main()
