#!/usr/bin/env python3
"""Writes the demo "ChatPhrase.ini" of the chat control's phrase menu into
the folder named after each game program inside the program folder.

Usage: make_chat_phrase.py PROGRAM_FOLDER NAME...

The file is UTF-16 (little endian, with its byte order mark), section
"ChatPhrase", keys "Phrase1" to "Phrase15".
"""
import os
import sys

PHRASES = [
    "大家好，很高兴见到各位！",
    "快点吧，我等到花儿也谢了！",
    "不要走，决战到天亮！",
    "你的牌打得也太好了！",
    "不好意思，刚才网络不好。",
    "和你合作真是太愉快了！",
    "我们交个朋友吧！",
    "各位，真不好意思，我要走了。",
    "再见了，我会想念大家的！",
    "今天的手气真不错！",
    "别吵了，专心玩游戏吧。",
    "又断线了，网络怎么这么差啊！",
    "你是美眉还是哥哥？",
    "下次再玩吧。",
    "谢谢大家！",
]


def text():
    lines = ["[ChatPhrase]"]
    lines += ["Phrase%d=%s" % (i + 1, p) for i, p in enumerate(PHRASES)]
    return "\r\n".join(lines) + "\r\n"


def main():
    if len(sys.argv) < 3:
        raise SystemExit("usage: make_chat_phrase.py PROGRAM_FOLDER NAME...")
    for name in sys.argv[2:]:
        folder = os.path.join(sys.argv[1], name)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "ChatPhrase.ini"), "wb") as f:
            f.write(b"\xff\xfe" + text().encode("utf-16-le"))


if __name__ == "__main__":
    main()
