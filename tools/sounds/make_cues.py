#!/usr/bin/env python3
"""Writes the application's short sound cues (assets/sounds/<cue>.mp3).

The cues are synthesised here so that their source is this file: soft sine notes with a quick
attack and an exponential fade, encoded with `lame` (Debian package "lame"). Run it only to change
a cue; the build uses the committed files.
"""
import math
import pathlib
import struct
import subprocess
import tempfile
import wave

RATE = 44100

# cue: (frequency in Hz, length in seconds) for each note, played one after the other.
CUES = {
    "success": [(880.0, 0.09), (1318.5, 0.16)],
    "error": [(392.0, 0.14), (277.2, 0.24)],
    "checkout": [(1046.5, 0.07), (1318.5, 0.07), (1568.0, 0.22)],
}


def note(frequency, seconds):
    count = int(RATE * seconds)
    attack = int(RATE * 0.005)
    samples = []
    for i in range(count):
        envelope = min(1.0, i / attack) * math.exp(-4.0 * i / count)
        # A little of the octave gives the tone some body without harshness.
        value = math.sin(2 * math.pi * frequency * i / RATE) + 0.25 * math.sin(
            4 * math.pi * frequency * i / RATE)
        samples.append(int(0.6 * 32767 / 1.25 * envelope * value))
    return samples


def main():
    target = pathlib.Path(__file__).resolve().parents[2] / "assets" / "sounds"
    target.mkdir(parents=True, exist_ok=True)
    for cue, notes in CUES.items():
        samples = [s for frequency, seconds in notes for s in note(frequency, seconds)]
        with tempfile.TemporaryDirectory() as folder:
            wav = pathlib.Path(folder) / f"{cue}.wav"
            with wave.open(str(wav), "wb") as out:
                out.setnchannels(1)
                out.setsampwidth(2)
                out.setframerate(RATE)
                out.writeframes(struct.pack(f"<{len(samples)}h", *samples))
            subprocess.run(["lame", "--quiet", "-m", "m", "-b", "64", "--noreplaygain", str(wav),
                            str(target / f"{cue}.mp3")], check=True)
        print(target / f"{cue}.mp3")


if __name__ == "__main__":
    main()
