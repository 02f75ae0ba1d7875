#!/usr/bin/env python3
"""The readings check's own rules, on made-up analyser answers (no analyser needed)."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import propose_readings as pr  # noqa: E402


class ReadingsCheckTest(unittest.TestCase):
    def test_a_disagreement_needs_a_decision_that_the_bank_keeps(self):
        held = {
            "腕時計": {"うでどけい"},     # one analyser voices the seam, one does not: decided
            "麻婆豆腐": {"まーぼーどうふ"},  # ー and its vowel spelt out are one reading
            "本棚": {"ほんだな"},         # every analyser agrees: nothing to decide
            "単行本": {"たんこうほん"},     # decided otherwise than the bank holds
            "春巻き": {"はるまき"},        # an analyser disagrees and nobody decided
            "神輿": {"みこし"},           # the analyser that disagrees could not read it
            "月": {"つき", "げつ"},        # one word, two readings in two pairs
        }
        readings = {
            "a": {"腕時計": "うでとけい", "麻婆豆腐": "まあぼうどうふ", "本棚": "ほんだな", "単行本": "たんこうぼん",
                  "春巻き": "はるまきき", "神輿": None, "月": "つき"},
            "b": {"腕時計": "うでどけい", "麻婆豆腐": "まーぼーどうふ", "本棚": "ほんだな", "単行本": "たんこうぼん",
                  "春巻き": "はるまき", "月": "つき"},
        }
        decisions = {"腕時計": ("うでどけい", "rendaku"), "単行本": ("たんこうぼん", "rendaku"), "本棚": ("ほんだな", "kept")}
        open_, decided, wrong = pr.disagreements(held, readings, decisions)
        self.assertEqual([w for w, _, _ in open_], ["春巻き"])
        self.assertEqual(open_[0][2], {"a": "はるまきき", "b": "はるまき"})
        self.assertEqual([w for w, *_ in decided], ["腕時計"])
        self.assertEqual(len(wrong), 2, wrong)
        self.assertIn("単行本: the bank holds たんこうほん, the kept decision is たんこうぼん", "\n".join(wrong))
        self.assertIn("月: read げつ and つき in different pairs", "\n".join(wrong))

    def test_sound_key_and_clean_reading(self):
        for a, b in (("まーぼー", "まあぼう"), ("けーき", "けいき"), ("しょーろんぽー", "しょうろんぽう"), ("ゆーりんちー", "ゆうりんちい")):
            self.assertEqual(pr.sound_key(a), pr.sound_key(b), (a, b))
        self.assertNotEqual(pr.sound_key("うでとけい"), pr.sound_key("うでどけい"))
        self.assertEqual(pr.clean_reading("ジン・トニック"), "じんとにっく")
        self.assertIsNone(pr.clean_reading("こ籠"))
        self.assertIsNone(pr.clean_reading("3じ"))

    def test_decisions_file(self):
        with tempfile.NamedTemporaryFile("w", suffix=".tsv", delete=False, encoding="utf-8") as f:
            f.write("# comment\n\n腕時計\tうでどけい\trendaku\n腕時計\tうでとけい\tagain\n単行本\tたんこうぼん\n")
        try:
            decisions, problems = pr.load_decisions(f.name)
        finally:
            os.unlink(f.name)
        self.assertEqual(decisions, {"腕時計": ("うでどけい", "rendaku")})
        self.assertEqual(len(problems), 2, problems)
        self.assertIn("line 4: 腕時計 decided twice", problems[0])
        self.assertIn("line 5: expected word, reading, why", problems[1])


if __name__ == "__main__":
    unittest.main()
