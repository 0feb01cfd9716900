// gen_sounds: synthesises the game's sound effects and menu music and writes them as 16-bit
// mono WAV files (22050 Hz), one per clip name, into a folder (default assets/sounds).
// Everything is deterministic: the same program writes the same bytes.
//
//   g++ -std=c++20 -O2 tools/gen_sounds.cpp -o /tmp/gen_sounds && /tmp/gen_sounds assets/sounds
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;

using Buffer = std::vector<float>;

// ---------------------------------------------------------------- building blocks

struct Noise {  // xorshift white noise in [-1, 1]
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

size_t Samples(double seconds) { return static_cast<size_t>(seconds * kRate + 0.5); }
double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Adds `src` into `dst` at `at` seconds, growing `dst` (or wrapping, for loops).
void Mix(Buffer& dst, const Buffer& src, double at, float gain = 1.0f, bool wrap = false) {
  size_t start = Samples(at);
  if (!wrap && dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) {
    size_t j = start + i;
    if (wrap) j %= dst.size();
    dst[j] += src[i] * gain;
  }
}

enum class Wave { Sine, Triangle, Soft };  // Soft: sine with a touch of 2nd and 3rd harmonic

float Osc(Wave w, double phase) {
  double s = std::sin(phase);
  switch (w) {
    case Wave::Sine: return static_cast<float>(s);
    case Wave::Triangle: return static_cast<float>(2.0 / 3.14159265 * std::asin(s));
    case Wave::Soft:
      return static_cast<float>(0.8 * s + 0.15 * std::sin(2 * phase) + 0.07 * std::sin(3 * phase));
  }
  return 0;
}

// A tone whose frequency glides exponentially from f0 to f1, with an attack and an
// exponential decay (`decay` = seconds to fall by 1/e; 0 = hold to the end, then release).
Buffer Tone(double seconds, double f0, double f1, Wave w, double attack, double decay,
            double vibratoHz = 0, double vibratoDepth = 0) {
  Buffer out(Samples(seconds));
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double u = t / seconds;
    double f = f0 * std::pow(f1 / f0, u);
    if (vibratoDepth > 0) f *= 1.0 + vibratoDepth * std::sin(kTau * vibratoHz * t) * std::min(1.0, t * 4);
    phase += kTau * f / kRate;
    double env = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    if (decay > 0) env *= std::exp(-t / decay);
    double release = std::min(1.0, (seconds - t) / 0.01);  // no click at the end
    out[i] = Osc(w, phase) * static_cast<float>(env * release);
  }
  return out;
}

// A struck bell: inharmonic partials that each fade at their own speed.
Buffer Bell(double seconds, double f, double decay, double brightness = 1.0) {
  static const double ratio[] = {1.0, 2.0, 2.76, 4.07, 5.4};
  static const double level[] = {1.0, 0.45, 0.3, 0.16, 0.1};
  Buffer out(Samples(seconds), 0.0f);
  for (int p = 0; p < 5; ++p) {
    double pf = f * ratio[p];
    if (pf > kRate * 0.45) continue;
    Buffer partial = Tone(seconds, pf, pf, Wave::Sine, 0.002, decay / (1.0 + p * 0.6));
    Mix(out, partial, 0, static_cast<float>(level[p] * (p == 0 ? 1.0 : brightness)));
  }
  return out;
}

// RBJ biquad band-pass (0 dB peak); coefficients set per sample so the centre can sweep.
struct BandPass {
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  float Run(float x, double centre, double q) {
    double w = kTau * std::clamp(centre, 20.0, kRate * 0.45) / kRate;
    double alpha = std::sin(w) / (2 * q);
    double a0 = 1 + alpha;
    double b0 = alpha / a0, b2 = -alpha / a0;
    double a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
    double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return static_cast<float>(y);
  }
};

struct LowPass {  // one pole
  double y = 0;
  float Run(float x, double cutoff) {
    double a = 1 - std::exp(-kTau * cutoff / kRate);
    y += a * (x - y);
    return static_cast<float>(y);
  }
};

// Filtered noise whose band centre glides from c0 to c1 under a rise-and-fall envelope.
Buffer Whoosh(double seconds, double c0, double c1, double q, uint32_t seed, double peakAt = 0.4) {
  Buffer out(Samples(seconds));
  Noise n(seed);
  BandPass bp, bp2;
  for (size_t i = 0; i < out.size(); ++i) {
    double u = static_cast<double>(i) / out.size();
    double centre = c0 * std::pow(c1 / c0, u);
    double env = u < peakAt ? std::sin(0.5 * 3.14159265 * u / peakAt)
                            : std::pow(std::cos(0.5 * 3.14159265 * (u - peakAt) / (1 - peakAt)), 2);
    out[i] = bp2.Run(bp.Run(n.Next(), centre, q), centre, q) * static_cast<float>(env) * 3.0f;
  }
  return out;
}

// A short sharp crack: clicks of high-passed noise in a quick cluster, over a dull knock.
Buffer Crack(uint32_t seed, double pitch) {
  Buffer out(Samples(0.22), 0.0f);
  Noise n(seed);
  const int clicks = 3 + static_cast<int>(seed % 3);
  double at = 0;
  for (int c = 0; c < clicks; ++c) {
    Buffer click(Samples(0.025));
    LowPass lp;
    for (size_t i = 0; i < click.size(); ++i) {
      float x = n.Next();
      float high = x - lp.Run(x, 1800 * pitch);  // keep the bright part
      click[i] = high * static_cast<float>(std::exp(-static_cast<double>(i) / (kRate * 0.004)));
    }
    Mix(out, click, at, c == 0 ? 1.0f : 0.55f);
    at += 0.008 + 0.012 * (static_cast<double>(n.Next() + 1.0f) / 2);
  }
  Mix(out, Tone(0.12, 260 * pitch, 90 * pitch, Wave::Sine, 0.001, 0.03), 0, 0.7f);
  return out;
}

// A sung vowel: a mellow pulse train at f0 (gliding to f1) through two formant band-passes
// whose centres glide from (a1, a2) to (b1, b2).
Buffer Voice(double seconds, double f0, double f1, double a1, double a2, double b1, double b2,
             double vibrato, double attack, double release) {
  Buffer out(Samples(seconds));
  BandPass fa, fb;
  LowPass lp1, lp2, lpOut;
  Noise breath(77);
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double u = t / seconds;
    double f = f0 * std::pow(f1 / f0, u) * (1 + vibrato * std::sin(kTau * 5.5 * t));
    phase += f / kRate;
    phase -= std::floor(phase);
    float source = static_cast<float>(1.0 - 2.0 * phase) + 0.1f * breath.Next();  // saw + breath
    source = lp2.Run(lp1.Run(source, 1800), 2200);
    float voiced = fa.Run(source, a1 + (b1 - a1) * u, 4) + 0.5f * fb.Run(source, a2 + (b2 - a2) * u, 6);
    voiced = lpOut.Run(voiced + 0.3f * source, 3000);
    double env = std::min(1.0, t / attack) * std::min(1.0, (seconds - t) / release);
    out[i] = voiced * static_cast<float>(env);
  }
  return out;
}

// Plucked string (Karplus-Strong), for the music's arpeggio.
Buffer Pluck(double seconds, double f, uint32_t seed, double damping = 0.996) {
  Buffer out(Samples(seconds));
  size_t period = std::max<size_t>(2, static_cast<size_t>(kRate / f + 0.5));
  std::vector<float> ring(period);
  Noise n(seed);
  LowPass soften;
  for (auto& s : ring) s = soften.Run(n.Next(), f * 6);
  size_t idx = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    size_t next = (idx + 1) % period;
    float v = ring[idx];
    ring[idx] = static_cast<float>(damping * 0.5 * (ring[idx] + ring[next]));
    idx = next;
    out[i] = v * static_cast<float>(std::min(1.0, (seconds - static_cast<double>(i) / kRate) / 0.02));
  }
  return out;
}

// ---------------------------------------------------------------- finishing and writing

void Normalise(Buffer& b, float peak) {
  float m = 0;
  for (float s : b) m = std::max(m, std::fabs(s));
  if (m <= 0) return;
  for (float& s : b) s *= peak / m;
}

void Fade(Buffer& b, double in, double out) {
  size_t ni = std::min(b.size(), Samples(in)), no = std::min(b.size(), Samples(out));
  for (size_t i = 0; i < ni; ++i) b[i] *= static_cast<float>(i) / ni;
  for (size_t i = 0; i < no; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / no;
}

// Cuts the silent tail (below -60 dB of full scale) that decays leave behind.
void TrimTail(Buffer& b) {
  size_t end = b.size();
  while (end > 0 && std::fabs(b[end - 1]) < 0.001f) --end;
  b.resize(std::min(b.size(), end + Samples(0.01)));
}

void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

size_t totalBytes = 0;

void Write(const std::filesystem::path& dir, const std::string& name, Buffer b, float peak = 0.8f,
           bool loop = false, int rate = kRate) {
  Normalise(b, peak);
  if (!loop) {
    TrimTail(b);
    Fade(b, 0.002, 0.008);
  }
  if (rate != kRate) {  // a lower rate for sounds without highs: average down
    const size_t k = static_cast<size_t>(kRate / rate);
    Buffer low(b.size() / k);
    for (size_t i = 0; i < low.size(); ++i) {
      float sum = 0;
      for (size_t j = 0; j < k; ++j) sum += b[i * k + j];
      low[i] = sum / static_cast<float>(k);
    }
    b.swap(low);
  }
  std::vector<uint8_t> out;
  auto data = static_cast<uint32_t>(b.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  Put(out, 36 + data, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put(out, 16, 4);
  Put(out, 1, 2);  // PCM
  Put(out, 1, 2);  // mono
  Put(out, static_cast<uint32_t>(rate), 4);
  Put(out, static_cast<uint32_t>(rate) * 2, 4);
  Put(out, 2, 2);
  Put(out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put(out, data, 4);
  for (float s : b) {
    auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    Put(out, static_cast<uint16_t>(v), 2);
  }
  std::ofstream f(dir / (name + ".wav"), std::ios::binary);
  f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!f) {
    std::fprintf(stderr, "gen_sounds: cannot write %s\n", (dir / (name + ".wav")).c_str());
    std::exit(1);
  }
  totalBytes += out.size();
  std::printf("%-26s %6.2f s\n", name.c_str(), static_cast<double>(b.size()) / rate);
}

// ---------------------------------------------------------------- the sounds

// Notes of an arpeggio of bells, `step` seconds apart.
Buffer Arpeggio(const std::vector<double>& notes, double step, double ring, double brightness) {
  Buffer out;
  for (size_t i = 0; i < notes.size(); ++i) {
    Mix(out, Bell(ring, MidiHz(notes[i]), ring * 0.35, brightness), step * i, 0.8f);
  }
  return out;
}

Buffer Jingle(const std::vector<std::pair<double, double>>& melody, double step, Wave w,
              double noteLength, double decay, double vibrato = 0) {
  Buffer out;
  double at = 0;
  for (auto [note, beats] : melody) {
    double len = (beats > 2 ? beats * step : noteLength) + 0.05;
    Mix(out, Tone(len, MidiHz(note), MidiHz(note), w, 0.008, beats > 2 ? decay * 3 : decay, 5.0,
                  beats > 2 ? vibrato : 0),
        at);
    at += beats * step;
  }
  return out;
}

void Buttons(const std::filesystem::path& dir) {
  Buffer tap = Tone(0.06, 1500, 900, Wave::Sine, 0.001, 0.018);
  Mix(tap, Crack(11, 2.0), 0, 0.08f);
  Write(dir, "sfx_tapButton", tap, 0.7f);

  Buffer soft = Tone(0.08, 800, 620, Wave::Sine, 0.003, 0.025);
  Write(dir, "sfx_tapButtonSoft", soft, 0.5f);

  Buffer start = Arpeggio({72, 79, 84}, 0.06, 0.45, 0.6);
  Mix(start, Whoosh(0.35, 500, 3000, 2.0, 5), 0, 0.25f);
  Write(dir, "sfx_startPlay", start);

  const double back[][2] = {{950, 520}, {850, 470}, {1050, 600}};
  for (int i = 0; i < 3; ++i) {
    Buffer b = Tone(0.09, back[i][0], back[i][1], Wave::Triangle, 0.002, 0.035);
    Write(dir, "sfx_tapButton_back_" + std::to_string(i), b, 0.6f);
  }

  Buffer on = Tone(0.05, 620, 620, Wave::Soft, 0.001, 0.02);
  Mix(on, Tone(0.08, 930, 930, Wave::Soft, 0.001, 0.03), 0.05);
  Write(dir, "sfx_switch_on", on, 0.6f);
  Buffer off = Tone(0.05, 930, 930, Wave::Soft, 0.001, 0.02);
  Mix(off, Tone(0.08, 620, 620, Wave::Soft, 0.001, 0.03), 0.05);
  Write(dir, "sfx_switch_off", off, 0.6f);
}

void Rewards(const std::filesystem::path& dir) {
  Buffer popup = Arpeggio({84, 88, 91, 96}, 0.07, 0.7, 0.9);
  Mix(popup, Whoosh(0.5, 2000, 8000, 3.0, 9), 0.1, 0.12f);
  Write(dir, "sfx_popupWin", popup);

  const double coinNotes[] = {84, 86, 88, 91, 93};  // a pentatonic climb as the coins land
  for (int i = 0; i < 5; ++i) {
    Buffer c = Bell(0.3, MidiHz(coinNotes[i]), 0.1, 0.7);
    Mix(c, Bell(0.25, MidiHz(coinNotes[i] + 12), 0.06, 0.4), 0.02, 0.3f);
    Write(dir, "sfx_winScreen" + std::to_string(i + 1), c, 0.7f);
  }

  Buffer coin = Tone(0.08, MidiHz(83), MidiHz(83), Wave::Soft, 0.001, 0.0);
  Mix(coin, Tone(0.42, MidiHz(88), MidiHz(88), Wave::Soft, 0.001, 0.12), 0.075);
  Mix(coin, Bell(0.42, MidiHz(100), 0.08, 0.3), 0.075, 0.15f);
  Write(dir, "sfx_pickupCoin", coin, 0.7f);

  Buffer purchase = Arpeggio({79, 84, 88, 91, 96}, 0.06, 0.8, 1.0);
  for (int i = 0; i < 6; ++i) Mix(purchase, Bell(0.2, MidiHz(100 + (i % 3) * 2), 0.05, 0.5), 0.35 + 0.05 * i, 0.2f);
  Write(dir, "sfx_purchaseComplete", purchase);

  Buffer jumpWin = Arpeggio({76, 79, 84, 88}, 0.05, 0.6, 1.0);
  Mix(jumpWin, Bell(0.6, MidiHz(91), 0.25, 0.8), 0.2, 0.6f);
  Write(dir, "sfx_jumpWin", jumpWin);

  Buffer win = Jingle({{72, 1}, {76, 1}, {79, 1}, {84, 3}}, 0.11, Wave::Triangle, 0.14, 0.12);
  Mix(win, Jingle({{64, 1}, {67, 1}, {72, 1}, {76, 3}}, 0.11, Wave::Triangle, 0.14, 0.12), 0, 0.5f);
  Mix(win, Bell(0.8, MidiHz(96), 0.3, 0.5), 0.33, 0.2f);
  Write(dir, "sfx_winJingle", win);

  Buffer lose = Jingle({{67, 1}, {66, 1}, {65, 1}, {64, 4}}, 0.22, Wave::Soft, 0.22, 0.25, 0.02);
  Buffer muffled(lose.size());
  LowPass lp;
  for (size_t i = 0; i < lose.size(); ++i) muffled[i] = lp.Run(lose[i], 1400);
  Write(dir, "sfx_loseJingle", muffled, 0.7f);

  Buffer unlock = Whoosh(1.4, 300, 6000, 1.5, 21, 0.7);
  for (int i = 0; i < 8; ++i) Mix(unlock, Bell(0.7, MidiHz(72 + i * 2.5), 0.25, 0.8), 0.08 * i, 0.35f);
  Mix(unlock, Bell(1.2, MidiHz(96), 0.5, 0.6), 0.7, 0.5f);
  Write(dir, "sfx_unlockWorld", unlock);
}

void PrizeMachine(const std::filesystem::path& dir) {
  Buffer bt = Tone(0.05, 180, 120, Wave::Sine, 0.001, 0.02);
  Mix(bt, Crack(31, 1.2), 0, 0.3f);
  Mix(bt, Tone(0.1, 660, 660, Wave::Soft, 0.002, 0.03), 0.03, 0.5f);
  Write(dir, "sfx_prizeMachine_bt", bt, 0.7f);

  Buffer in;  // a coin dropping into the slot and rolling down
  const double clinks[] = {0.0, 0.09, 0.16, 0.21, 0.25};
  for (int i = 0; i < 5; ++i) Mix(in, Bell(0.2, 2200 + 180 * i, 0.04, 1.2), clinks[i], 1.0f - 0.15f * i);
  Mix(in, Whoosh(0.35, 400, 250, 4, 41), 0.2, 0.3f);
  Write(dir, "sfx_prizeMachine_in", in, 0.7f);

  Buffer spin;  // the ratchet, fast at first and slowing to a stop
  double at = 0, gap = 0.035;
  for (int i = 0; at < 1.6; ++i) {
    Buffer tick = Tone(0.03, 1400 - (i % 2) * 200, 1000, Wave::Triangle, 0.0005, 0.006);
    Mix(spin, tick, at, 0.8f);
    at += gap;
    gap *= 1.06;
  }
  Write(dir, "sfx_prizeMachine_spin", spin, 0.6f);

  Buffer prize = Jingle({{72, 1}, {76, 1}, {79, 1}, {84, 1}, {79, 1}, {84, 4}}, 0.09, Wave::Triangle,
                        0.12, 0.1);
  Mix(prize, Arpeggio({84, 88, 91, 96}, 0.04, 0.9, 1.0), 0.45, 0.5f);
  Write(dir, "sfx_prizeMachine_win", prize);

  Buffer loop(Samples(2.0), 0.0f);  // arcade hum with ticks, seamless over 2 s
  for (int i = 0; i < 8; ++i) Mix(loop, Tone(0.04, 1200, 1000, Wave::Triangle, 0.0005, 0.008), 0.25 * i, 0.5f, true);
  for (int note : {60, 64, 67}) {
    Buffer hum = Tone(2.0, MidiHz(note), MidiHz(note), Wave::Sine, 0.0, 0.0);
    Mix(loop, hum, 0, 0.12f, true);
  }
  Write(dir, "sfx_prizeMachine_loop", loop, 0.5f, true);
}

void Body(const std::filesystem::path& dir) {
  for (int i = 0; i < 4; ++i) {
    Write(dir, "sfx_bones_" + std::to_string(i), Crack(101 + 17 * i, 0.8 + 0.15 * i), 0.8f);
  }

  Buffer land = Tone(0.3, 130, 45, Wave::Sine, 0.002, 0.08);
  Buffer dust = Whoosh(0.25, 900, 300, 0.8, 55, 0.1);
  Mix(land, dust, 0, 0.35f);
  Write(dir, "sfx_land", land, 0.85f);

  // Launch: a short effort "hup" over a whoosh; the girl's voice sits higher.
  struct Who {
    const char* name;
    double f0, fmt1, fmt2;
  };
  for (Who w : {Who{"Boy", 150, 700, 1150}, Who{"Girl", 280, 850, 1400}}) {
    Buffer jump = Whoosh(0.45, 400, 2500, 1.2, 61, 0.3);
    Normalise(jump, 0.35f);
    Buffer hup = Voice(0.2, w.f0, w.f0 * 1.3, w.fmt1 * 0.8, w.fmt2, w.fmt1, w.fmt2 * 1.1, 0.0, 0.015, 0.08);
    Normalise(hup, 0.8f);
    Mix(jump, hup, 0.02);
    Write(dir, std::string("sfx_jump") + w.name, jump, 0.75f);

    // A falling "waaah": pitch sliding down, the vowel closing from "a" towards "o".
    Buffer fall = Voice(0.75, w.f0 * 1.7, w.f0 * 1.05, w.fmt1 * 1.1, w.fmt2, w.fmt1 * 0.7,
                        w.fmt2 * 0.75, 0.025, 0.03, 0.25);
    Write(dir, std::string("sfx_fall") + w.name, fall, 0.75f);
  }

  // Flips: a swoosh through the air, each counted flip a little higher than the last.
  for (int i = 0; i < 5; ++i) {
    double lift = std::pow(2.0, i * 3.0 / 12.0);  // three semitones a flip
    Buffer flip = Whoosh(0.38, 500 * lift, 2200 * lift, 2.5, 71 + i, 0.45);
    Mix(flip, Tone(0.3, MidiHz(72 + 3 * i), MidiHz(79 + 3 * i), Wave::Sine, 0.05, 0.12), 0.04, 0.25f);
    Write(dir, "sfx_flip" + std::to_string(i + 1), flip, 0.7f);
  }
}

// The menu music: eight bars at 96 beats a minute (20 s) of pad, plucked arpeggio, soft bass,
// a bell melody in the second half and a quiet shaker; tails wrap round so it loops seamlessly.
void Music(const std::filesystem::path& dir) {
  const double beat = 60.0 / 96.0;
  const int bars = 8;
  Buffer music(Samples(bars * 4 * beat), 0.0f);
  // C, A minor, F, G, then C, E minor, F, G (root notes, MIDI, with their triads).
  const int roots[bars] = {48, 45, 41, 43, 48, 40, 41, 43};
  const bool minor[bars] = {false, true, false, false, false, true, false, false};

  for (int bar = 0; bar < bars; ++bar) {
    double t0 = bar * 4 * beat;
    int r = roots[bar];
    int third = r + (minor[bar] ? 3 : 4), fifth = r + 7;
    // Pad: three detuned soft voices an octave up, slow swell.
    for (int n : {r + 12, third + 12, fifth + 12}) {
      for (double detune : {-0.08, 0.08}) {
        double f = MidiHz(n + detune);
        Buffer pad = Tone(4 * beat + 0.6, f, f, Wave::Triangle, 0.6, 0.0);
        for (size_t i = 0; i < pad.size(); ++i) {
          double t = static_cast<double>(i) / kRate;
          double rel = 4 * beat + 0.6 - t;
          pad[i] *= static_cast<float>(std::min(1.0, rel / 0.7));
        }
        Mix(music, pad, t0, 0.05f, true);
      }
    }
    // Bass on beats 1 and 3.
    for (int b : {0, 2}) {
      Buffer bass = Tone(1.5 * beat, MidiHz(r - 12 + 12), MidiHz(r - 12 + 12), Wave::Soft, 0.01, 0.5);
      Mix(music, bass, t0 + b * beat, 0.22f, true);
    }
    // Plucked eighth-note arpeggio over the chord.
    const int pattern[8] = {0, 1, 2, 1, 3, 2, 1, 2};
    const int tones[4] = {r + 12, third + 12, fifth + 12, r + 24};
    for (int e = 0; e < 8; ++e) {
      Buffer p = Pluck(1.2, MidiHz(tones[pattern[e]] + 12), 1000 + bar * 8 + e, 0.994);
      Mix(music, p, t0 + e * beat / 2, e % 2 ? 0.12f : 0.16f, true);
    }
    // Shaker on the off-beats.
    for (int e = 1; e < 8; e += 2) {
      Buffer sh = Whoosh(0.07, 7000, 9000, 1.0, 500 + bar * 8 + e, 0.3);
      Mix(music, sh, t0 + e * beat / 2, 0.05f, true);
    }
  }
  // Bell melody in bars 5 to 8 (C major pentatonic, beats given as [bar, beat, note, length]).
  const double melody[][3] = {{16, 76, 1}, {17, 79, 1}, {18, 81, 2}, {20, 79, 1}, {21, 76, 1},
                              {22, 74, 2}, {24, 72, 1}, {25, 74, 1}, {26, 76, 1}, {27, 79, 1},
                              {28, 76, 1.5}, {29.5, 74, 0.5}, {30, 72, 2}};
  for (const auto& m : melody) {
    Mix(music, Bell(1.6, MidiHz(m[1]), 0.5 * m[2] + 0.2, 0.5), m[0] * beat, 0.16f, true);
  }
  Write(dir, "music_main", music, 0.7f, true);
}

// ---------------------------------------------------------------- ambience of the locations

constexpr double kAmbientLoop = 5.0;  // seconds

// Noise through a one-pole low-pass whose level swells slowly: wind. `gust` is the depth of the
// swell, `rate` its speed (Hz); the swell is a whole number of cycles over the loop.
Buffer Wind(double seconds, double cutoff, double gust, int cycles, uint32_t seed) {
  Buffer out(Samples(seconds));
  Noise n(seed);
  LowPass lp, lp2;
  for (size_t i = 0; i < out.size(); ++i) {
    double u = static_cast<double>(i) / out.size();
    double swell = 1.0 - gust * 0.5 * (1 + std::cos(kTau * cycles * u + 0.3 * std::sin(kTau * 3 * u)));
    out[i] = lp2.Run(lp.Run(n.Next(), cutoff), cutoff) * static_cast<float>(swell);
  }
  return out;
}

// Surf: band-passed noise under a wave's rise and slow fall, `waves` over the loop.
Buffer Surf(double seconds, int waves, uint32_t seed) {
  Buffer out(Samples(seconds));
  Noise n(seed);
  BandPass bp;
  LowPass lp;
  for (size_t i = 0; i < out.size(); ++i) {
    double u = std::fmod(static_cast<double>(i) / out.size() * waves, 1.0);
    double env = u < 0.25 ? std::sin(0.5 * 3.14159265 * u / 0.25) : std::exp(-(u - 0.25) * 4.0);
    double centre = 500 + 700 * env;
    out[i] = lp.Run(bp.Run(n.Next(), centre, 0.7), 2500) * static_cast<float>(0.25 + env);
  }
  return out;
}

// A crowd's murmur: voices of band-passed noise, each coming and going at its own pace.
Buffer Murmur(double seconds, uint32_t seed) {
  Buffer out(Samples(seconds), 0.0f);
  for (int v = 0; v < 6; ++v) {
    Noise n(seed + static_cast<uint32_t>(v) * 17);
    BandPass f1, f2;
    const double c1 = 350 + 90 * v, c2 = 1100 + 160 * v;
    const int cycles = 3 + v;
    for (size_t i = 0; i < out.size(); ++i) {
      double u = static_cast<double>(i) / out.size();
      double talk = std::max(0.0, std::sin(kTau * cycles * u + v)) * (0.6 + 0.4 * std::sin(kTau * 11 * u + 2 * v));
      float x = n.Next();
      out[i] += (f1.Run(x, c1, 3) + 0.6f * f2.Run(x, c2, 4)) * static_cast<float>(talk);
    }
  }
  return out;
}

// A bird's two-note chirp.
Buffer Chirp(double f, uint32_t seed) {
  Buffer out(Samples(0.28), 0.0f);
  Noise n(seed);
  double at = 0;
  for (int c = 0; c < 2 + static_cast<int>(seed % 2); ++c) {
    double f0 = f * (1 + 0.05 * n.Next());
    Mix(out, Tone(0.07, f0, f0 * 1.35, Wave::Sine, 0.005, 0.04), at, 1.0f);
    at += 0.09;
  }
  return out;
}

// A gull's call: a falling, nasal voice.
Buffer Gull(uint32_t seed) {
  (void)seed;
  return Voice(0.45, 1100, 700, 1400, 2600, 1000, 2200, 0.02, 0.03, 0.2);
}

// Makes a buffer one loop longer than `seconds` loop seamlessly: its extra tail is faded into
// its start, then cut.
Buffer Seamless(Buffer b, double seconds) {
  const size_t loop = Samples(seconds);
  const size_t tail = b.size() > loop ? b.size() - loop : 0;
  for (size_t i = 0; i < tail; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(tail);
    b[i] = b[i] * w + b[loop + i] * (1.0f - w);
  }
  b.resize(loop);
  return b;
}

void Ambience(const std::filesystem::path& dir) {
  const double len = kAmbientLoop, extra = 0.5;  // generated half a second long, then looped
  const auto finish = [&](const std::string& name, Buffer b) {
    Write(dir, name, Seamless(std::move(b), len), 0.5f, true, kRate / 2);
  };
  {  // the backyard: a light breeze and birds
    Buffer b = Wind(len + extra, 500, 0.5, 2, 11);
    const double at[] = {0.4, 1.7, 2.3, 3.6, 4.4};
    for (int i = 0; i < 5; ++i) Mix(b, Chirp(2900 + 350 * (i % 3), 40 + i), at[i], 0.35f, true);
    finish("ambient_backyard", std::move(b));
  }
  {  // the harbour: surf, wind, a gull
    Buffer b = Surf(len + extra, 2, 21);
    Mix(b, Wind(len + extra, 400, 0.4, 1, 22), 0, 0.5f, true);
    Mix(b, Gull(23), 3.1, 0.25f, true);
    finish("ambient_harbour", std::move(b));
  }
  {  // the canyon: a whistling wind
    Buffer b = Wind(len + extra, 300, 0.7, 2, 31);
    Buffer whistle = Whoosh(len + extra, 700, 900, 12.0, 32, 0.5);
    Mix(b, whistle, 0, 0.35f, true);
    finish("ambient_canyon", std::move(b));
  }
  {  // the snow peak: a high, cold wind
    Buffer b = Wind(len + extra, 1200, 0.6, 3, 41);
    Mix(b, Whoosh(len + extra, 1500, 1800, 8.0, 42, 0.6), 0, 0.3f, true);
    finish("ambient_snowpeak", std::move(b));
  }
  {  // the funfair: a crowd and a far organ
    Buffer b = Murmur(len + extra, 51);
    const double notes[] = {67, 71, 74, 71, 67, 72, 76, 72};
    for (int i = 0; i < 8; ++i)
      Mix(b, Tone(0.55, MidiHz(notes[i]), MidiHz(notes[i]), Wave::Soft, 0.02, 0.3), i * 0.625, 0.06f, true);
    finish("ambient_funfair", std::move(b));
  }
  {  // the volcano: a deep rumble and crackling
    Buffer b = Wind(len + extra, 90, 0.5, 1, 61);
    const double at[] = {0.3, 0.9, 1.8, 2.6, 3.3, 4.1, 4.7};
    for (int i = 0; i < 7; ++i) Mix(b, Crack(62 + static_cast<uint32_t>(i), 0.5 + 0.1 * (i % 3)), at[i], 0.12f, true);
    finish("ambient_volcano", std::move(b));
  }
  {  // the pirate island: surf and gulls
    Buffer b = Surf(len + extra, 3, 71);
    Mix(b, Gull(72), 1.2, 0.25f, true);
    Mix(b, Gull(73), 3.9, 0.2f, true);
    finish("ambient_pirate", std::move(b));
  }
  {  // the arena: a crowd waiting for the race
    Buffer b = Murmur(len + extra, 81);
    Mix(b, Murmur(len + extra, 82), 0, 0.7f, true);
    finish("ambient_arena", std::move(b));
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path dir = argc > 1 ? argv[1] : "assets/sounds";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "gen_sounds: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  Buttons(dir);
  Rewards(dir);
  PrizeMachine(dir);
  Body(dir);
  Music(dir);
  Ambience(dir);
  std::printf("total %.2f MB\n", static_cast<double>(totalBytes) / (1 << 20));
  return 0;
}
