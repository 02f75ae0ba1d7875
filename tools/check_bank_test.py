#!/usr/bin/env python3
"""The checker's own rules on small banks (run by CTest next to the shipped-bank check)."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_bank  # noqa: E402


def bank(rows, filler=check_bank.QUESTIONS):
    """A bank with the given rows first, padded with unrelated pairs to the full size."""
    lines = [check_bank.HEADER] + list(rows)
    cats = check_bank.CATEGORIES
    for i in range(filler - len(rows)):
        cat = cats[i % len(cats)]
        child = "1" if cat not in check_bank.ADULT_ONLY else "0"
        lines.append(f"{cat},こう{i}あ,おつ{i}い,{child},,")
    f = tempfile.NamedTemporaryFile("w", suffix=".csv", delete=False, encoding="utf-8", newline="\n")
    f.write("\n".join(lines) + "\n")
    f.close()
    try:
        return check_bank.check(f.name)
    finally:
        os.unlink(f.name)


class CheckBankTest(unittest.TestCase):
    def test_same_contrast_and_containment_warn_but_pass(self):
        errors, warnings, _ = bank([
            "学校,夏休み,冬休み,1,なつやすみ,ふゆやすみ",
            "学校,夏服,冬服,1,なつふく,ふゆふく",
            "一般,夏,冬,1,なつ,ふゆ",
            "食べ物,うどん,そば,1,,",
            "食べ物,焼きそば,焼きうどん,1,やきそば,やきうどん",
            "食べ物,トマト,ミニトマト,1,,",
            "食べ物,味噌ラーメン,塩ラーメン,1,みそらーめん,しおらーめん",  # 味噌/塩 is made once only
        ])
        self.assertEqual(errors, [])
        text = "\n".join(warnings)
        self.assertIn("夏服/冬服 makes the same contrast as key 1", text)
        self.assertIn("夏/冬 makes the same contrast as key 1", text)
        self.assertIn("焼きそば/焼きうどん makes the same contrast as key 4", text)
        self.assertIn("one word contains the other: トマト/ミニトマト", text)
        self.assertEqual(len(warnings), 4, text)

    def test_count_and_word_reuse_are_errors(self):
        errors, _, _ = bank(["一般,犬,猫,1,いぬ,ねこ", "一般,犬,サル,1,いぬ,", "一般,犬,タヌキ,1,いぬ,"], filler=1029)
        text = "\n".join(errors)
        self.assertIn("1029 questions, the bank must hold exactly 1030", text)
        self.assertIn("word '犬' is in 3 pairs (keys 1, 2, 3)", text)
        errors, _, _ = bank(["一般,犬,猫,1,いぬ,ねこ", "一般,犬,サル,1,いぬ,"])
        self.assertEqual(errors, [])

    def test_a_motif_past_its_cap_is_an_error(self):
        drinking = [
            "食べ物,梅酒,チューハイ,0,うめしゅ,",
            "一般,居酒屋,バー,0,いざかや,",
            "一般,宅飲み,立ち飲み,0,たくのみ,たちのみ",
        ]
        # Either word puts a pair on the motif; a keyword held inside a longer word by
        # chance does not (バー in ハンバーグ and バーベキュー).
        innocent = ["食べ物,ハンバーグ,ステーキ,1,,", "一般,キャンプ,バーベキュー,1,,"]
        errors, _, _ = bank(drinking + innocent)
        self.assertEqual(errors, [])
        errors, _, _ = bank(drinking + innocent + ["食べ物,日本酒,焼酎,0,にほんしゅ,しょうちゅう"])
        self.assertEqual(errors, ["motif 'drinking' is in 4 pairs (keys 1, 2, 3, 6), at most 3 allowed"])

    def test_adult_pairs_never_carry_the_child_flag(self):
        errors, _, _ = bank(["アダルト,下着,水着,1,したぎ,みずぎ"])
        self.assertEqual(len(errors), 1)
        self.assertIn("アダルト pair must not be flagged for children", errors[0])

    def test_readings_follow_the_kanji(self):
        cases = [
            ("一般,犬,猫,1,いぬ,", "'猫' has kanji but no reading"),
            ("一般,クマ,サル,1,くま,", "'クマ' has no kanji, so no reading"),
            ("一般,犬,猫,1,イヌ,ねこ", "reading 'イヌ' of '犬' holds 'イヌ'"),
            ("食べ物,回鍋肉,青椒肉絲,0,ほいこーろー,ちんじゃお ろーす", "holds ' '"),
            ("一般,犬,猫,1", "expected 6 fields, got 4"),  # and the line counts for nothing
        ]
        for row, message in cases:
            with self.subTest(row=row):
                errors, _, _ = bank([row])
                self.assertTrue(errors)
                self.assertIn(message, errors[0])
                self.assertTrue(all("reading" not in e for e in errors[1:]), errors)
        errors, _, _ = bank(["食べ物,回鍋肉,青椒肉絲,0,ほいこーろー,ちんじゃおろーす", "一般,ハワイ,グアム,0,,"])
        self.assertEqual(errors, [])


if __name__ == "__main__":
    unittest.main()
