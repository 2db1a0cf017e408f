#!/usr/bin/env python3
"""clang-tidy runs on the files a change touches against main, flags what they hold, and leaves the
files the change does not touch alone."""

import json
import pathlib
import shutil
import subprocess
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]

# A moved-from string read again: bugprone-use-after-move.
FAULTY = """#include <string>
#include <utility>
std::string take(std::string text) { return text; }
int lengthAfterMove(std::string text) {
    std::string kept = take(std::move(text));
    return int(text.size() + kept.size());
}
"""
SOUND = """#include <string>
int lengthOf(const std::string &text) { return int(text.size()); }
"""


def git(folder, *args):
    subprocess.run(["git", *args], cwd=folder, check=True, capture_output=True)


@unittest.skipUnless(shutil.which("clang-tidy") and shutil.which("git"), "clang-tidy is missing")
class TidyChanged(unittest.TestCase):
    def run_in_repo(self, main_files, changed_files, batched=()):
        """Commits `main_files` on main, then `changed_files` on a branch; answers the check's
        exit status and output. The `batched` sources compile only inside a batch file, whose
        command alone finds the headers of include/."""
        with tempfile.TemporaryDirectory() as folder:
            repo = pathlib.Path(folder)
            (repo / "tools" / "rules").mkdir(parents=True)
            shutil.copy(ROOT / "tools" / "rules" / "tidy_changed.sh", repo / "tools" / "rules")
            shutil.copy(ROOT / ".clang-tidy", repo)
            git(repo, "init", "-q", "-b", "main")
            git(repo, "config", "user.email", "test@example.invalid")
            git(repo, "config", "user.name", "test")
            for files in (main_files, changed_files):
                for name, text in files.items():
                    (repo / name).parent.mkdir(parents=True, exist_ok=True)
                    (repo / name).write_text(text)
                git(repo, "add", "-A")
                git(repo, "commit", "-q", "-m", "files")
                if files is main_files:
                    git(repo, "checkout", "-q", "-b", "change")
            build = repo / "build" / "test"
            build.mkdir(parents=True)
            names = set(main_files) | set(changed_files)
            commands = [{"directory": str(repo), "file": str(repo / name),
                         "command": f"c++ -std=c++20 -c {repo / name}"}
                        for name in names if name.endswith(".cpp") and name not in batched]
            if batched:
                batch = build / "layer.dir" / "Unity" / "unity_0_cxx.cxx"
                batch.parent.mkdir(parents=True)
                batch.write_text("".join(f'#include "{repo / name}"\n' for name in batched))
                commands.append({"directory": str(repo), "file": str(batch),
                                 "command": f"c++ -std=c++20 -I{repo / 'include'} -c {batch}"})
            (build / "compile_commands.json").write_text(json.dumps(commands))
            done = subprocess.run(["bash", "tools/rules/tidy_changed.sh"], cwd=repo,
                                  capture_output=True, text=True)
            return done.returncode, done.stdout + done.stderr

    def test_a_fault_in_a_changed_file_fails(self):
        status, output = self.run_in_repo({"src/a.cpp": SOUND}, {"src/a.cpp": FAULTY})
        self.assertNotEqual(status, 0)
        self.assertIn("bugprone-use-after-move", output)

    def test_a_source_compiled_in_a_batch_gets_the_batch_command(self):
        files = {"include/shared.h": "int shared();\n",
                 "src/b.cpp": '#include "shared.h"\nint twice() { return 2 * shared(); }\n'}
        status, output = self.run_in_repo({"src/a.cpp": SOUND}, files, batched=("src/b.cpp",))
        self.assertEqual(status, 0, output)

    def test_a_sound_change_passes(self):
        status, output = self.run_in_repo({"src/a.cpp": FAULTY}, {"src/b.cpp": SOUND})
        self.assertEqual(status, 0, output)


if __name__ == "__main__":
    unittest.main()
