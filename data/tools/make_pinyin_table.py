#!/usr/bin/env python3
"""Makes src/common/PinyinSyllableTable.cpp, the built-in pinyin table.

Run once by hand when the table's rule changes; the output is checked in, so the build
needs neither this script nor its data.

    apt-get install unicode-data
    python3 data/tools/make_pinyin_table.py > src/common/PinyinSyllableTable.cpp

Data: Debian's unicode-data package, the Unicode Han database:
  Unihan_OtherMappings  kGB0       each character's GB2312 row and cell
  Unihan_Readings       kXHC1983   readings as the Xinhua Zidian lists them, by page
                        kTGHZ2013  readings as the Tongyong Guifan Hanzi Zidian lists them
                        kMandarin  the customary reading
                        kHanyuPinyin, kHanyuPinlu  further readings

The rule:
  * GB2312's 6,763 characters less 40 (37 stroke and radical forms and 盱, 虔, 筇).
  * Level 1 (rows 16-55) is ordered by pinyin: each character goes to the reading under
    which the standard orders it. Among its known readings, the one that keeps the
    syllables of level 1 in non-decreasing order (GB2312 sorts ü right after u: lu, lü,
    luan, lüe) is taken; where two fit (a character at the border of two syllables), the
    customary reading, unless PINNED names it.
  * Level 2 (rows 56-87) is ordered by radical: each character goes to its common
    reading, the first one the Xinhua Zidian lists (the lowest page), else the first of
    the Tongyong Guifan dictionary, else the customary one; PINNED overrides where the
    table's published facts say otherwise.
  * 啟 is added to "qi"; 翟 also stands in "zhai" and 综 also in "zeng" (their level-1
    places are "di" and "zong"), so the first row in table order gives 翟 "di", 综 "zeng".
  * Within a row: level 1 in code order, then level 2 in code order, then the additions.
The script checks the published facts of the table and stops when one does not hold.
"""
import bz2
import re
import sys
import unicodedata
from collections import defaultdict

UNIHAN = "/usr/share/unicode"

ROWS = """a ai an ang ao ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu ca cai
can cang cao ce cen ceng cha chai chan chang chao che chen cheng chi chong chou chu chuai chuan
chuang chui chun chuo ci cong cou cu cuan cui cun cuo da dai dan dang dao de deng di dia dian diao
die ding diu dong dou du duan dui dun duo e ei en er fa fan fang fei fen feng fo fou fu ga gai gan
gang gao ge gei gen geng gong gou gu gua guai guan guang gui gun guo ha hai han hang hao he hei hen
heng hong hou hu hua huai huan huang hui hun huo ji jia jian jiang jiao jie jin jing jiong jiu ju
juan jue jun ka kai kan kang kao ke ken keng kong kou ku kua kuai kuan kuang kui kun kuo la lai lan
lang lao le lei leng li lia lian liang liao lie lin ling liu long lou lu luan lun luo lü lüe m ma
mai man mang mao me mei men meng mi mian miao mie min ming miu mo mou mu n na nai nan nang nao ne
nei nen neng ni nian niang niao nie nin ning niu nong nou nu nuan nuo nü nüe o ou pa pai pan pang
pao pei pen peng pi pian piao pie pin ping po pou pu qi qia qian qiang qiao qie qin qing qiong qiu
qu quan que qun ran rang rao re ren reng ri rong rou ru ruan rui run ruo sa sai san sang sao se sen
seng sha shai shan shang shao she shen sheng shi shou shu shua shuai shuan shuang shui shun shuo si
song sou su suan sui sun suo ta tai tan tang tao te teng ti tian tiao tie ting tong tou tu tuan tui
tun tuo wa wai wan wang wei wen weng wo wu xi xia xian xiang xiao xie xin xing xiong xiu xu xuan xue
xun ya yan yang yao ye yi yin ying yo yong you yu yuan yue yun za zai zan zang zao ze zei zen zeng
zha zhai zhan zhang zhao zhe zhen zheng zhi zhong zhou zhu zhua zhuai zhuan zhuang zhui zhun zhuo
zi zong zou zu zuan zui zun zuo""".split()

EXCLUDED = set("丨丿丶匚刂冂亻勹亠冫冖讠卩阝廴凵艹扌彡犭夂饣忄丬氵宀辶彐屮纟攵灬礻肀钅疒衤" "盱虔筇")
ADDED = [("啟", "qi"), ("翟", "zhai"), ("综", "zeng")]

# Readings the rule alone would not give.
PINNED = {
    "都": "du",   # level 1: stands at the border of "dou" and "du"; the table says "du"
    "唔": "wu",   # "n" holds 嗯 alone
    "喔": "wo",   # "o" holds 哦噢 alone
    "诘": "jie",  # "ji" holds 101 characters; the Tongyong Guifan dictionary lists jié first
    "眙": "chi",  # "yi" holds 100 characters; the Hanyu Da Zidian lists chì first
}

# Published facts of the table.
ROW_TEXT = {
    "a": "啊阿吖嗄腌锕",
    "er": "而儿耳尔饵洱二贰佴迩珥铒鸸鲕",
    "lü": "驴吕铝侣旅履屡缕虑氯律率滤绿捋闾榈膂稆褛",
    "o": "哦噢",
    "yo": "哟唷",
    "dia": "嗲", "ei": "诶", "fo": "佛", "gei": "给", "lia": "俩", "m": "呒", "miu": "谬",
    "n": "嗯", "neng": "能", "nin": "您", "nou": "耨", "nuan": "暖", "ri": "日", "sen": "森",
    "seng": "僧", "zei": "贼", "zhuai": "拽",
}
ROW_SIZE = {"ji": 101, "yi": 100, "yu": 89}
READING = {
    "了": "liao", "还": "huan", "都": "du", "着": "zhuo", "率": "lü", "行": "xing", "长": "chang",
    "重": "zhong", "乐": "le", "的": "de", "和": "he", "地": "di", "曾": "zeng", "儒": "ru",
    "懦": "nuo", "汆": "cuan", "氽": "tun", "翟": "di", "综": "zeng", "中": "zhong", "国": "guo",
    "二": "er", "女": "nü", "银": "yin", "思": "si", "源": "yuan", "黑": "hei", "体": "ti",
    "城": "cheng", "上": "shang", "海": "hai", "合": "he", "啊": "a",
}


def fail(message):
    sys.exit("make_pinyin_table: " + message)


def toneless(reading):
    out = []
    for ch in unicodedata.normalize("NFD", reading.strip()):
        if ch == "\u0308" or not unicodedata.combining(ch):
            out.append(ch)
    return unicodedata.normalize("NFC", "".join(out)).lower()


def read_unihan(name):
    fields = defaultdict(dict)
    with bz2.open(f"{UNIHAN}/Unihan_{name}.txt.bz2", "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cp, key, value = line.rstrip("\n").split("\t")
            fields[chr(int(cp[2:], 16))][key] = value
    return fields


def main():
    row_index = {s: i for i, s in enumerate(ROWS)}
    if len(ROWS) != 403:
        fail(f"{len(ROWS)} syllables")
    gb_order = {s: i for i, s in enumerate(sorted(ROWS, key=lambda s: (s.replace("ü", "u"), "ü" in s)))}

    mappings = read_unihan("OtherMappings")
    readings = read_unihan("Readings")
    gb = {ch: int(f["kGB0"]) for ch, f in mappings.items() if "kGB0" in f}
    if len(gb) != 6763:
        fail(f"{len(gb)} GB2312 characters")

    def syllables(ch, key):
        """The readings under `key` that are rows of the table, in the source's order."""
        value = readings.get(ch, {}).get(key)
        if not value:
            return []
        found = []
        if key in ("kXHC1983", "kTGHZ2013", "kHanyuPinyin"):
            entries = []
            for entry in value.split(" "):
                where, listed = entry.split(":")
                entries += [(where, r) for r in listed.split(",")]
            items = [r for _, r in sorted(entries, key=lambda e: e[0])]
        elif key == "kHanyuPinlu":
            items = [re.sub(r"\(.*\)", "", r) for r in value.split(" ")]
        else:
            items = value.split(" ")
        for r in items:
            s = toneless(r)
            if s in row_index and s not in found:
                found.append(s)
        return found

    def all_syllables(ch):
        out = []
        for key in ("kMandarin", "kXHC1983", "kTGHZ2013", "kHanyuPinyin", "kHanyuPinlu"):
            out += [s for s in syllables(ch, key) if s not in out]
        return out

    level1 = sorted((ch for ch, v in gb.items() if v < 5600), key=gb.get)
    level2 = sorted((ch for ch, v in gb.items() if v >= 5600), key=gb.get)

    # Level 1: the cheapest non-decreasing choice, a step costing 1 where it leaves the
    # customary (or pinned) reading.
    best = []
    for i, ch in enumerate(level1):
        candidates = [PINNED[ch]] if ch in PINNED else all_syllables(ch)
        if not candidates:
            fail(f"no reading for {ch}")
        preferred = PINNED.get(ch) or (syllables(ch, "kMandarin") or [None])[0]
        here = {}
        for s in candidates:
            cost = 0 if s == preferred else 1
            if i == 0:
                here[s] = (cost, None)
                continue
            before = [(c, p) for p, (c, _) in best[-1].items() if gb_order[p] <= gb_order[s]]
            if before:
                c, p = min(before, key=lambda x: (x[0], -gb_order[x[1]]))
                here[s] = (c + cost, p)
        if not here:
            fail(f"level 1 leaves pinyin order at {ch}")
        best.append(here)
    choice = {}
    s = min(best[-1], key=lambda k: best[-1][k][0])
    for i in range(len(level1) - 1, -1, -1):
        choice[level1[i]] = s
        s = best[i][s][1]

    for ch in level2:
        if ch in EXCLUDED:
            continue
        if ch in PINNED:
            choice[ch] = PINNED[ch]
            continue
        for key in ("kXHC1983", "kTGHZ2013", "kMandarin", "kHanyuPinyin"):
            found = syllables(ch, key)
            if found:
                choice[ch] = found[0]
                break
        else:
            fail(f"no reading for {ch}")

    table = {s: "" for s in ROWS}
    for ch in level1 + level2:
        if ch not in EXCLUDED:
            table[choice[ch]] += ch
    for ch, s in ADDED:
        table[s] += ch

    # The published facts.
    entries = sum(len(v) for v in table.values())
    distinct = len(set("".join(table.values())))
    if (entries, distinct) != (6726, 6724):
        fail(f"{entries} entries, {distinct} characters")
    for s, text in ROW_TEXT.items():
        if table[s] != text:
            fail(f"row {s} is {table[s]}, not {text}")
    for s, n in ROW_SIZE.items():
        if len(table[s]) != n:
            fail(f"row {s} holds {len(table[s])}, not {n}")
    if min(len(v) for v in table.values()) != 1 or max(len(v) for v in table.values()) != 101:
        fail("row sizes out of 1..101")
    for ch, s in READING.items():
        first = next(r for r in ROWS if ch in table[r])
        if first != s:
            fail(f"{ch} reads {first}, not {s}")

    out = sys.stdout
    out.write("// Generated by data/tools/make_pinyin_table.py from the Unicode Han database; do not edit.\n")
    out.write('#include "common/PinyinSyllableTable.h"\n\n')
    out.write("namespace qv {\n\n")
    out.write("const PinyinRow PinyinSyllableTable[PinyinSyllableCount] = {\n")
    for s in ROWS:
        out.write(f'    {{u"{s}", u"{table[s]}"}},\n')
    out.write("};\n\n} // namespace qv\n")


if __name__ == "__main__":
    main()
