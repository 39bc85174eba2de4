#!/usr/bin/python3
"""Makes the game's sounds and music from tools/sounds.json.

Every effect is a few synthesised layers (waveform, pitch sweep, vibrato,
pitch jumps, envelope, noise, low-pass and high-pass filters), optionally
repeated as a pattern (footsteps, rain drops); every music clip is a short
loop of melody, chords and bass over a drum pattern. The files go under
assets/sounds/ as Ogg Vorbis; a looping sound wraps its tail into its start,
so it loops without a seam. The same parameters make the same files.

Debian packages: python3-numpy, vorbis-tools (oggenc).

  tools/make_sounds.py            make every file
  tools/make_sounds.py Effect/put make only the named ones
"""

import json
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PARAMS = os.path.join(ROOT, "tools", "sounds.json")
OUT = os.path.join(ROOT, "assets", "sounds")
RATE = 44100

NOTE_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_hz(name):
    """'A4' -> 440.0; sharps with '#', flats with 'b'."""
    step = NOTE_STEPS[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + step
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


# ---- oscillators and filters ------------------------------------------------


def oscillator(wave_name, phase, duty, rng):
    """One sample per phase value (phase in cycles)."""
    frac = phase % 1.0
    if wave_name == "sine":
        return np.sin(2 * np.pi * phase)
    if wave_name == "square":
        return np.where(frac < duty, 1.0, -1.0)
    if wave_name == "saw":
        return 2.0 * frac - 1.0
    if wave_name == "triangle":
        return 4.0 * np.abs(frac - 0.5) - 1.0
    if wave_name == "noise":
        # Sample-and-hold noise stepped at the oscillator's frequency, like the
        # small jam synthesisers: high pitches hiss, low ones rumble.
        steps = np.floor(phase).astype(np.int64)
        steps -= steps[0] if len(steps) else 0
        values = rng.uniform(-1.0, 1.0, int(steps[-1]) + 2 if len(steps) else 1)
        return values[steps]
    raise ValueError("unknown wave " + wave_name)


def one_pole(signal, cutoff):
    """Low-pass with a cutoff per sample (Hz)."""
    alpha = 1.0 - np.exp(-2.0 * np.pi * np.clip(cutoff, 10.0, RATE / 2) / RATE)
    out = np.empty_like(signal)
    y = 0.0
    for i, (x, a) in enumerate(zip(signal, alpha)):
        y += a * (x - y)
        out[i] = y
    return out


def envelope(n, attack, sustain, decay, punch):
    t = np.arange(n) / RATE
    env = np.zeros(n)
    a = max(attack, 1e-4)
    env = np.where(t < a, t / a, env)
    in_sustain = (t >= a) & (t < a + sustain)
    env = np.where(in_sustain, 1.0 + punch * (1.0 - (t - a) / max(sustain, 1e-4)), env)
    in_decay = t >= a + sustain
    d = max(decay, 1e-4)
    env = np.where(in_decay, np.clip(1.0 - (t - a - sustain) / d, 0.0, 1.0) ** 2, env)
    return env


def layer(p, rng, pitch=1.0, gain=1.0):
    """One synthesised layer as mono samples."""
    attack, sustain, decay = p.get("attack", 0.005), p.get("sustain", 0.05), p.get("decay", 0.2)
    n = int((attack + sustain + decay) * RATE)
    t = np.arange(n) / RATE
    length = max(n / RATE, 1e-4)
    # Pitch: a sweep in octaves over the layer, vibrato, and jumps at set times.
    octaves = p.get("sweep", 0.0) * (t / length) ** p.get("sweepCurve", 1.0)
    freq = p.get("freq", 440.0) * pitch * 2.0 ** octaves
    depth, speed = p.get("vibrato", [0.0, 0.0])
    freq = freq * 2.0 ** (depth / 12.0 * np.sin(2 * np.pi * speed * t))
    for at, ratio in p.get("jumps", []):
        freq = np.where(t >= at, freq * ratio, freq)
    phase = np.cumsum(freq) / RATE
    duty = p.get("duty", 0.5) + p.get("dutySweep", 0.0) * t / length
    s = oscillator(p.get("wave", "square"), phase, np.clip(duty, 0.05, 0.95), rng)
    if "lowpass" in p:
        end = p.get("lowpassEnd", p["lowpass"])
        s = one_pole(s, p["lowpass"] * (end / p["lowpass"]) ** (t / length))
    if "highpass" in p:
        s = s - one_pole(s, np.full(n, p["highpass"]))
    s *= envelope(n, attack, sustain, decay, p.get("punch", 0.0))
    pad = np.zeros(int(p.get("delay", 0.0) * RATE))
    return np.concatenate([pad, s]) * p.get("volume", 1.0) * gain


def mix_into(buf, sound, at, wrap):
    """Adds sound at sample `at`; a looping buffer takes what runs past its end at its start."""
    end = at + len(sound)
    if end <= len(buf):
        buf[at:end] += sound
        return buf
    if wrap:
        first = len(buf) - at
        buf[at:] += sound[:first]
        rest = sound[first:]
        while len(rest):
            k = min(len(rest), len(buf))
            buf[:k] += rest[:k]
            rest = rest[k:]
        return buf
    grown = np.zeros(end)
    grown[: len(buf)] = buf
    grown[at:end] += sound
    return grown


def make_effect(p, seed):
    rng = np.random.default_rng(seed)
    loop = p.get("loop", False)
    buf = np.zeros(int(p.get("length", 0.0) * RATE))
    pattern = p.get("pattern")
    hits = [(0.0, 1.0, 1.0)]
    if pattern:
        hits = []
        for i in range(pattern["count"]):
            at = i * pattern["every"] + rng.uniform(-1, 1) * pattern.get("jitter", 0.0)
            pitch = 2.0 ** (rng.uniform(-1, 1) * pattern.get("pitchJitter", 0.0) / 12.0)
            gain = 1.0 - rng.uniform(0, 1) * pattern.get("volumeJitter", 0.0)
            hits.append((max(at, 0.0), pitch, gain))
    for at, pitch, gain in hits:
        for lp in p["layers"]:
            buf = mix_into(buf, layer(lp, rng, pitch, gain), int(at * RATE), loop)
    for drop in [p["drops"]] if "drops" in p else []:
        for _ in range(drop["count"]):
            at = rng.uniform(0, len(buf) / RATE)
            pitch = 2.0 ** (rng.uniform(-1, 1) * drop.get("pitchJitter", 0.0) / 12.0)
            gain = 1.0 - rng.uniform(0, 1) * drop.get("volumeJitter", 0.0)
            buf = mix_into(buf, layer(drop["layer"], rng, pitch, gain), int(at * RATE), loop)
    return normalise(buf, p.get("peak", 0.85))


# ---- music ----------------------------------------------------------------------


def parse_notes(tokens):
    """'E5:2 r:1 G5:1' -> [(hz or None, eighths)]."""
    out = []
    for tok in tokens.split():
        name, _, length = tok.partition(":")
        out.append((None if name == "r" else note_hz(name), float(length or 1)))
    return out


def chord_notes(name, octave):
    """'Am' -> the triad's three frequencies from the root at `octave`."""
    root = name[0] + (name[1] if len(name) > 1 and name[1] in "#b" else "")
    minor = name[len(root):].startswith("m")
    base = note_hz(root + str(octave))
    thirds = [0, 3, 7] if minor else [0, 4, 7]
    return [base * 2.0 ** (s / 12.0) for s in thirds]


def tone(inst, hz, seconds, rng):
    p = dict(inst)
    p["freq"] = hz
    p["sustain"] = max(seconds - p.get("attack", 0.005), 0.0) * p.get("hold", 0.8)
    return layer(p, rng)


def drum(kind, rng):
    if kind == "kick":
        return layer({"wave": "sine", "freq": 150, "sweep": -1.7, "sweepCurve": 0.4, "attack": 0.001,
                      "sustain": 0.02, "decay": 0.28, "volume": 1.0}, rng)
    if kind == "snare":
        body = layer({"wave": "triangle", "freq": 190, "sweep": -0.4, "attack": 0.001, "sustain": 0.01,
                      "decay": 0.1, "volume": 0.45}, rng)
        hiss = layer({"wave": "noise", "freq": 9000, "attack": 0.001, "sustain": 0.01, "decay": 0.16,
                      "highpass": 1200, "volume": 0.6}, rng)
        return mix_into(hiss, body, 0, False)
    if kind == "hat":
        return layer({"wave": "noise", "freq": 16000, "attack": 0.001, "sustain": 0.0, "decay": 0.045,
                      "highpass": 6000, "volume": 0.35}, rng)
    raise ValueError("unknown drum " + kind)


def make_music(p, seed):
    rng = np.random.default_rng(seed)
    eighth = 60.0 / p["bpm"] / 2.0
    bar = eighth * 8
    loop_len = int(round(p["bars"] * bar * RATE))
    # Rendered three times over; the middle loop is kept, with the first loop's tails in its start
    # and its own in the next, as when it plays round and round.
    total = 3 * loop_len
    left, right = np.zeros(total), np.zeros(total)

    def put(sound, at_seconds, pan):
        nonlocal left, right
        at = int(round(at_seconds * RATE))
        if at >= total:
            return
        sound = sound[: total - at]
        left[at: at + len(sound)] += sound * (1.0 - max(pan, 0.0))
        right[at: at + len(sound)] += sound * (1.0 + min(pan, 0.0))

    bars_total = 3 * p["bars"]
    chords = p["chords"]
    for b in range(bars_total):
        start = b * bar
        chord = chords[b % len(chords)]
        # Chord pad: the triad held through the bar, softly.
        pad = p.get("pad")
        if pad:
            for hz in chord_notes(chord, pad.get("octave", 4)):
                put(tone(pad, hz, bar, rng), start, pad.get("pan", 0.0))
        # Bass: the chord's root on the steps of its pattern (eighths).
        bass = p["bass"]
        for i, ch in enumerate(bass["pattern"]):
            if ch != ".":
                hz = chord_notes(chord, bass.get("octave", 2))[0] * (2.0 if ch == "o" else 1.0)
                put(tone(bass, hz, eighth, rng), start + i * eighth, 0.0)
        # Arpeggio: the chord's notes in turn on sixteenths.
        arp = p.get("arp")
        if arp:
            notes = chord_notes(chord, arp.get("octave", 4))
            notes = notes + [notes[0] * 2.0]
            for i, ch in enumerate(arp["pattern"]):
                if ch != ".":
                    put(tone(arp, notes[i % len(notes)], eighth / 2, rng), start + i * eighth / 2,
                        arp.get("pan", 0.0))
        # Drums on sixteenths.
        for kind, pattern in p["drums"].items():
            for i, ch in enumerate(pattern):
                if ch == "x":
                    put(drum(kind, rng) * p.get("drumVolume", 1.0), start + i * eighth / 2, 0.0)
    # Melody: the phrases one after another, round again, from the start of each loop.
    mel = p["melody"]
    phrase = [n for text in mel["phrases"] for n in parse_notes(text)]
    if (p["bars"] * 8) % sum(length for _, length in phrase):
        raise ValueError("the melody's phrases do not fill the loop's bars evenly")
    for loop in range(3):
        t = loop * p["bars"] * bar
        end = t + p["bars"] * bar
        while t < end - 1e-9:
            for hz, length in phrase:
                if hz is not None:
                    put(tone(mel, hz, length * eighth, rng), t, mel.get("pan", 0.0))
                t += length * eighth
    # A little echo for room.
    echo = p.get("echo")
    if echo:
        d = int(echo["seconds"] * RATE)
        for ch in (left, right):
            for k in range(d, total, d):
                seg = ch[k - d: k]
                ch[k: k + len(seg)] += echo["feedback"] * seg[: total - k]
    keep = slice(loop_len, 2 * loop_len)
    stereo = np.stack([left[keep], right[keep]], axis=1)
    return normalise(stereo, p.get("peak", 0.8))


# ---- output ---------------------------------------------------------------------


def normalise(samples, peak):
    top = np.max(np.abs(samples)) if samples.size else 0.0
    return samples * (peak / top) if top > 0 else samples


def write_ogg(path, samples, quality, serial):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = np.clip(samples, -1.0, 1.0)
    channels = 1 if data.ndim == 1 else data.shape[1]
    pcm = (data * 32767.0).astype("<i2").tobytes()
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = os.path.join(tmp, "sound.wav")
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(channels)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm)
        # A fixed stream serial keeps the output the same from run to run.
        subprocess.run(["oggenc", "--quiet", "-q", str(quality), "--serial", str(serial),
                        "-o", path, wav_path], check=True)


def main(argv):
    with open(PARAMS) as f:
        params = json.load(f)
    wanted = set(argv)
    jobs = [(name, p, False) for name, p in params["effects"].items()]
    jobs += [("music/" + name, p, True) for name, p in params["music"].items()]
    for index, (name, p, is_music) in enumerate(jobs):
        if wanted and name not in wanted:
            continue
        seed = p.get("seed", index + 1)
        samples = make_music(p, seed) if is_music else make_effect(p, seed)
        path = os.path.join(OUT, name + ".ogg")
        quality = p.get("quality", params["musicQuality"] if is_music else params["effectQuality"])
        write_ogg(path, samples, quality, seed)
        print("%-32s %6.2f s %8d bytes" % (name, len(samples) / RATE, os.path.getsize(path)))


if __name__ == "__main__":
    main(sys.argv[1:])
