#!/usr/bin/env python3
"""Writes the demo phrase files of the game folders in a program folder.

Usage: PhraseVoiceFiles.py PROGRAM_FOLDER

  TileClient\\Phrase\\PhraseVoice.ini   the phrase voice's list ("PhraseInfo"
                                      "Count", "Phrase<i>" "Phrase",
                                      "SoundGirl", "SoundBoy")
  TileClient\\Phrase\\Girl<i>.mp3,
  TileClient\\Phrase\\Boy<i>.mp3        each phrase spoken by espeak-ng's
                                      Mandarin voice, a female and a male
                                      variant, made MP3 by sox
  <game>\\ChatPhrase.ini                the chat's phrase menu ("ChatPhrase"
                                      "Phrase1" ...), for TileClient,
                                      BullClient and Baccarat

The ini files are UTF-16 with a byte-order mark, which the profile
functions read whatever the code page. Needs the Debian packages espeak-ng,
sox and libsox-fmt-mp3.
"""
import os
import shutil
import subprocess
import sys
import tempfile

PHRASES = [
    "大家好，很高兴见到各位！",
    "快点吧，我等得花儿都谢了！",
    "不要走，决战到天亮！",
    "你的牌打得也太好了！",
    "和你合作真是太愉快了！",
    "我们交个朋友吧，能告诉我你的联系方式吗？",
    "各位，真不好意思，我要走了。",
    "不要吵了，专心玩游戏吧！",
    "再见了，我会想念大家的！",
    "又断线了，网络怎么这么差啊！",
    "今天手气真好！",
    "这把牌真是太臭了。",
]

CHAT_PHRASES = [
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

# espeak-ng's Mandarin with a female and a male variant.
VOICES = {"Girl": ["-v", "cmn+f3", "-p", "70", "-s", "150"],
          "Boy": ["-v", "cmn+m3", "-p", "40", "-s", "150"]}


def need(tool, package):
    if shutil.which(tool) is None:
        sys.exit("PhraseVoiceFiles.py: %s is missing (Debian package %s)" % (tool, package))


def speak(text, voice, target, work):
    wave = os.path.join(work, "speech.wav")
    subprocess.run(["espeak-ng", *VOICES[voice], "-w", wave, text], check=True, stderr=subprocess.PIPE)
    try:
        # 22.05 kHz mono at 32 kbit/s, a short fade against clicks.
        subprocess.run(["sox", wave, "-r", "22050", "-c", "1", "-C", "32", target, "fade", "0.01", "0", "0.05"],
                       check=True, stderr=subprocess.PIPE)
    except subprocess.CalledProcessError:
        sys.exit("PhraseVoiceFiles.py: sox cannot write MP3 (Debian package libsox-fmt-mp3)")


def write_ini(path, sections):
    lines = []
    for name, keys in sections:
        lines.append("[%s]" % name)
        lines.extend("%s=%s" % kv for kv in keys)
        lines.append("")
    with open(path, "w", encoding="utf-16", newline="") as f:
        f.write("\r\n".join(lines))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: PhraseVoiceFiles.py PROGRAM_FOLDER")
    need("espeak-ng", "espeak-ng")
    need("sox", "sox")
    program = sys.argv[1]
    phrase_dir = os.path.join(program, "TileClient", "Phrase")
    os.makedirs(phrase_dir, exist_ok=True)
    sections = [("PhraseInfo", [("Count", str(len(PHRASES)))])]
    with tempfile.TemporaryDirectory() as work:
        for i, text in enumerate(PHRASES):
            names = {}
            for voice in VOICES:
                names[voice] = "%s%02d.mp3" % (voice, i)
                speak(text, voice, os.path.join(phrase_dir, names[voice]), work)
            sections.append(("Phrase%d" % i, [("Phrase", text), ("SoundGirl", names["Girl"]),
                                              ("SoundBoy", names["Boy"])]))
    write_ini(os.path.join(phrase_dir, "PhraseVoice.ini"), sections)
    for game in ("TileClient", "BullClient", "Baccarat"):
        folder = os.path.join(program, game)
        os.makedirs(folder, exist_ok=True)
        write_ini(os.path.join(folder, "ChatPhrase.ini"),
                  [("ChatPhrase", [("Phrase%d" % (n + 1), t) for n, t in enumerate(CHAT_PHRASES)])])


if __name__ == "__main__":
    main()
