// soundgen: writes every music and effect clip of the game as 16-bit mono WAV at 22050 Hz.
//
//   soundgen <output folder>      (normally data/sound of the source tree)
//
// Every clip is synthesised from a small recipe below, one recipe per registered name; a name
// without a recipe stops the program, so a new registry entry cannot go out silent. The only
// noise source is a xorshift generator seeded from the clip's name, so the same program writes
// the same bytes on every run and every machine.
//
// Index of this file:
//   [Synth]     buffer, oscillators, filters, instruments
//   [Effects]   one recipe per effect name
//   [Music]     one looping recipe per music name
//   [Output]    normalising, WAV writing, main()

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "framework/SoundRegistry.h"

namespace Quorvane::SoundGen {

// Half of this rate, 11025 Hz, is the highest frequency a clip can hold. The filter and the tone
// generator stop a little below it, at 0.45 of the rate, which is 9922.5 Hz.
constexpr int kRate = 22050;
constexpr double kPi = std::numbers::pi;

// ============================================================================================
// [Synth]
// ============================================================================================

// Small deterministic noise source; std distributions differ between standard libraries.
class Noise {
public:
    // A xorshift state of zero stays zero for ever, and Next would then return -1 on each call, so
    // a zero seed is swapped for a fixed non-zero one.
    explicit Noise(uint32_t seed_) : _nState(seed_ ? seed_ : 0x9E3779B9u) {}
    // Three xor-shifts step the 32-bit state, which never reaches zero from a non-zero start.
    // Dividing by 2^31 and taking 1 off maps it to a value just above -1 up to just below 1.
    double Next() {
        _nState ^= _nState << 13;
        _nState ^= _nState >> 17;
        _nState ^= _nState << 5;
        return static_cast<double>(_nState) / 2147483648.0 - 1.0;
    }
    // Maps a draw from -1..1 onto lo_..hi_: with 500 and 1100, a draw of 0 gives 800. Each call
    // advances the shared state, so adding or removing one changes all the noise that the same
    // clip draws later.
    double Range(double lo_, double hi_) { return lo_ + (Next() + 1.0) * 0.5 * (hi_ - lo_); }

private:
    uint32_t _nState;
};

// FNV-1a: each byte is xored in and the result multiplied by the prime, wrapping at 32 bits. The
// cast to unsigned char gives bytes above 127 the same hash whether the platform's char is signed
// or not. The result seeds a clip's noise, so renaming a clip also changes its scatter.
uint32_t HashName(std::string_view name_) {
    uint32_t h = 2166136261u;
    for (char c : name_) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

// Topology-preserving state-variable filter: stable at every cutoff, so sweeps can run right
// up to the Nyquist limit without blowing up.
class Svf {
public:
    enum class E_Mode { LOW, BAND, HIGH };
    // The damping is the inverse of q_, so q_ must not be zero. In BAND mode the centre frequency
    // comes out at about q_ times its input level, which makes a high q_ both narrower and louder
    // at its peak.
    Svf(E_Mode mode_, double q_) : _eMode(mode_), _nK(1.0 / q_) {}
    // Takes one sample and moves both integrators forward, so it must be called once for each
    // sample, in time order. The coefficients are worked out anew each time, which is what lets
    // the cutoff move while the filter runs.
    double Process(double in_, double cutoff_) {
        // The tangent below grows without bound as the cutoff nears half the sample rate. Holding
        // it at 9922.5 Hz keeps g at about 6.3, and recipes may ask for more without harm.
        cutoff_ = std::clamp(cutoff_, 20.0, kRate * 0.45);
        const double g = std::tan(kPi * cutoff_ / kRate);
        const double a1 = 1.0 / (1.0 + g * (g + _nK));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = in_ - _nIc2;
        const double v1 = a1 * _nIc1 + a2 * v3;
        const double v2 = _nIc2 + a2 * _nIc1 + a3 * v3;
        // Trapezoidal integration: the new state is twice the midpoint value less the old state.
        // Both midpoints, v1 and v2, must be computed from the old states before either state is
        // overwritten.
        _nIc1 = 2.0 * v1 - _nIc1;
        _nIc2 = 2.0 * v2 - _nIc2;
        switch (_eMode) {
            case E_Mode::LOW:
                return v2;
            case E_Mode::BAND:
                return v1;
            case E_Mode::HIGH:
                // What is left of the input once the damped band part and the low part are taken
                // away.
                return in_ - _nK * v1 - v2;
        }
        // The three modes have all returned by now; this gives the function a result on the path
        // past the switch.
        return v2;
    }

private:
    E_Mode _eMode;
    double _nK;
    double _nIc1 = 0.0;
    double _nIc2 = 0.0;
};

// A partial of an additive voice: frequency ratio to the fundamental, amplitude, and how much
// faster than the fundamental it dies away (1 = same decay).
struct Partial {
    double ratio;
    double amp;
    // Multiplies the elapsed time inside the exponential. With a Tone decay of 0.15 s and a scale
    // of 3, this partial falls with a time constant of 0.05 s.
    double decayScale = 1.0;
};

// Tone keeps a pointer to one of these tables rather than a copy, so they live at namespace scope
// and outlast any voice that uses them.
const std::vector<Partial> kSine{{1.0, 1.0}};
// Odd harmonics at 1/n², the strengths of a triangle wave. The signs do not alternate as in the
// exact series, so the balance of harmonics matches but the drawn waveform does not.
const std::vector<Partial> kTriangle{{1.0, 1.0}, {3.0, 1.0 / 9.0}, {5.0, 1.0 / 25.0}, {7.0, 1.0 / 49.0}};
// Odd harmonics at roughly 1/n, as in a square wave, stopped at the ninth to keep the edge off.
const std::vector<Partial> kSoftSquare{{1.0, 1.0}, {3.0, 0.33}, {5.0, 0.2}, {7.0, 0.14}, {9.0, 0.11}};
// Each harmonic up to the sixth at roughly 1/n, the start of a sawtooth's series.
const std::vector<Partial> kSoftSaw{{1.0, 1.0},  {2.0, 0.5}, {3.0, 0.33},
                                    {4.0, 0.25}, {5.0, 0.2}, {6.0, 0.16}};
// The upper ratios are not whole numbers, which gives the struck, metallic colour. They also die
// up to four times faster than the fundamental, so a note starts bright and ends almost as a plain
// sine.
const std::vector<Partial> kBell{
    {1.0, 1.0, 1.0}, {2.0, 0.55, 1.6}, {3.01, 0.3, 2.2}, {4.2, 0.16, 3.0}, {5.43, 0.1, 4.0}};
// The top partial sits at 9.7 times the note, so AddTone leaves it out above about 1023 Hz. From
// MIDI 84 (1046.5 Hz) upwards a marimba note has two partials instead of three.
const std::vector<Partial> kMarimba{{1.0, 1.0, 1.0}, {3.93, 0.28, 3.5}, {9.7, 0.06, 7.0}};
const std::vector<Partial> kGlass{{1.0, 1.0, 1.0}, {2.32, 0.4, 1.8}, {4.25, 0.22, 2.6}, {6.63, 0.1, 3.5}};
// Six closely spaced inharmonic partials with strong upper ones. They clash instead of fusing into
// one pitch, which is why the fence and metal recipes use this table for clangs rather than for
// tunes.
const std::vector<Partial> kMetal{{1.0, 1.0, 1.0},  {1.48, 0.7, 1.2}, {2.14, 0.55, 1.6},
                                  {2.97, 0.4, 2.0}, {3.81, 0.3, 2.4}, {5.12, 0.2, 3.0}};
// Whole-number harmonics with no decay scale, so the colour stays the same while the note fades.
// Pads, basses and held chords are built on it.
const std::vector<Partial> kWarm{{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.12}};

// One voice of an additive tone. The pitch glides exponentially from f0 to f1 over the
// duration; the envelope is a linear attack, an exponential decay and a short release.
struct Tone {
    double start = 0.0;     // seconds
    double duration = 0.3;  // seconds
    double f0 = 440.0;      // start frequency
    double f1 = 0.0;        // end frequency; 0 keeps f0
    // Finish rescales the whole clip, so this level matters only against the other layers of the
    // same clip. Doubling the amp of each layer in a recipe leaves the finished file the same,
    // apart from rounding.
    double amp = 0.5;
    // Borrowed, not owned: the table must still exist when AddTone runs.
    const std::vector<Partial>* partials = &kSine;
    double attack = 0.005;  // seconds
    // After this many seconds the level is down to 1/e, about 37 percent. The decay runs from the
    // very start, together with the attack.
    double decay = 0.15;    // time constant of the decay; 0 for a flat sustain
    // Lies inside the duration and does not lengthen it: a 0.3 s tone with a 0.02 s release starts
    // to fade at 0.28 s.
    double release = 0.02;  // fade over the end of the duration
    double vibratoHz = 0.0;
    // 0.06 swings the pitch by 6 percent each way, about a semitone. It has no effect while
    // vibratoHz is 0.
    double vibratoDepth = 0.0;  // fraction of the frequency
};

// A clip under construction. A looping clip wraps every sample it writes past its end back to
// its start, so tails of late notes ring into the first bar and the loop has no seam.
class Buffer {
public:
    // The length is rounded to whole samples and fixed from here on: 0.14 s gives 3087. The clip
    // starts silent, and the recipes add their layers to it.
    Buffer(double seconds_, bool loop_, uint32_t seed_)
        : _arrSample(static_cast<size_t>(std::lround(seconds_ * kRate)), 0.0), _bLoop(loop_), noise(seed_) {}

    size_t Size() const { return _arrSample.size(); }
    bool IsLoop() const { return _bLoop; }
    const std::vector<double>& Samples() const { return _arrSample; }
    // Finish uses this access to shift and fade the samples in place.
    std::vector<double>& Samples() { return _arrSample; }

    // Mixes one sample in by addition, so the order of layers does not matter beyond rounding.
    // Past the end a one-shot drops the sample, while a loop wraps it: in a 4 s loop of 88200
    // samples, index 88300 lands on 100. A loop must hold at least one sample, because the wrap
    // divides by its size.
    void Add(long index_, double value_) {
        if (index_ < 0) return;
        size_t i = static_cast<size_t>(index_);
        if (i >= _arrSample.size()) {
            if (!_bLoop) return;
            i %= _arrSample.size();
        }
        _arrSample[i] += value_;
    }

    // Sums one sine per partial, each with its own running phase, under a shared envelope shape.
    // Times are turned into whole sample positions first, and Add decides what becomes of samples
    // outside the clip.
    void AddTone(const Tone& t_) {
        const long first = std::lround(t_.start * kRate);
        const long count = std::lround(t_.duration * kRate);
        // A zero end frequency makes the glide ratio 1, so the pitch holds.
        const double f1 = t_.f1 > 0.0 ? t_.f1 : t_.f0;
        for (const Partial& p : *t_.partials) {
            double phase = 0.0;
            for (long n = 0; n < count; ++n) {
                const double t = static_cast<double>(n) / kRate;
                const double u = static_cast<double>(n) / static_cast<double>(count);
                // Equal times give equal pitch ratios, as the ear hears them: a glide from 200 to
                // 800 Hz passes 400 Hz halfway. Both ends must be above zero for the ratio to make
                // sense.
                double f = t_.f0 * std::pow(f1 / t_.f0, u);
                if (t_.vibratoHz > 0.0) f *= 1.0 + t_.vibratoDepth * std::sin(2.0 * kPi * t_.vibratoHz * t);
                const double pf = f * p.ratio;
                // The phase is accumulated step by step because the frequency may change at each
                // sample; working out sin(2πft) from the current frequency would bend the pitch of
                // a glide. It advances before the limit check below, so a partial that drops back
                // under the limit is still in step.
                phase += 2.0 * kPi * pf / kRate;
                // Checked per sample, so a partial can leave or enter during a glide. In a
                // triangle tone rising to 2400 Hz, the seventh partial falls silent once the
                // fundamental passes about 1417 Hz. Above half the sample rate it would fold back
                // as a false lower tone.
                if (pf >= kRate * 0.45) continue;  // keep above-Nyquist partials out
                // An attack of zero starts at full level and avoids the division.
                double env = t_.attack > 0.0 ? std::min(1.0, t / t_.attack) : 1.0;
                if (t_.decay > 0.0) env *= std::exp(-t * p.decayScale / t_.decay);
                // The release multiplies whatever the decay has left, so it closes the tone at
                // zero even when the decay is 0 and the level has stayed flat.
                const double left = t_.duration - t;
                if (t_.release > 0.0 && left < t_.release) env *= std::max(0.0, left / t_.release);
                Add(first + n, t_.amp * p.amp * env * std::sin(phase));
            }
        }
    }

    // Filtered noise with a cutoff that glides exponentially from c0 to c1.
    void AddNoise(double start_, double duration_, double amp_, Svf::E_Mode mode_, double c0_, double c1_,
                  double q_, double attack_, double decay_) {
        // A fresh filter for each burst, so nothing rings over from the one before. It is fed
        // noise at full strength, and the envelope is applied to its output.
        Svf filter(mode_, q_);
        const long first = std::lround(start_ * kRate);
        const long count = std::lround(duration_ * kRate);
        for (long n = 0; n < count; ++n) {
            const double t = static_cast<double>(n) / kRate;
            const double u = static_cast<double>(n) / static_cast<double>(count);
            // The same equal-ratio glide as a tone's pitch; c0_ and c1_ must both be above zero.
            // Equal values hold the cutoff still.
            const double cutoff = c0_ * std::pow(c1_ / c0_, u);
            double env = attack_ > 0.0 ? std::min(1.0, t / attack_) : 1.0;
            if (decay_ > 0.0) env *= std::exp(-t / decay_);
            const double left = duration_ - t;
            // A fixed 10 ms fade closes the burst. A tick of 0.02 s spends its whole second half
            // in it, so very short bursts sound shorter than their number.
            if (left < 0.01) env *= std::max(0.0, left / 0.01);
            // One noise value is drawn for each sample, even one that Add then drops. Changing a
            // burst's length therefore shifts the random values of everything the recipe draws
            // after it.
            Add(first + n, amp_ * env * filter.Process(noise.Next(), cutoff));
        }
    }

    // Band of noise that swells and fades (a sin² hump) while its centre glides from c0 to c1.
    void AddSwell(double start_, double duration_, double amp_, double c0_, double c1_, double q_) {
        // The sin² hump is 0 at the start, a half at a quarter of the way, 1 in the middle and
        // close to 0 at the end, so a swell needs no attack or release of its own.
        Svf filter(Svf::E_Mode::BAND, q_);
        const long first = std::lround(start_ * kRate);
        const long count = std::lround(duration_ * kRate);
        for (long n = 0; n < count; ++n) {
            const double u = static_cast<double>(n) / static_cast<double>(count);
            const double hump = std::sin(kPi * u);
            Add(first + n, amp_ * hump * hump * filter.Process(noise.Next(), c0_ * std::pow(c1_ / c0_, u)));
        }
    }

    // Plucked string (Karplus-Strong): a burst of noise circulating in a damped delay line.
    void AddPluck(double start_, double freq_, double duration_, double amp_, double damping_ = 0.996) {
        // The delay line holds one cycle of the string in whole samples: 880 Hz asks for 25.06 and
        // gets 25. High notes therefore round more coarsely than low ones. Two cells are the least
        // that the averaging of neighbours needs.
        const size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(kRate / freq_)));
        std::vector<double> line(period);
        Svf soften(Svf::E_Mode::LOW, 0.7);
        // The starting noise passes a low-pass at six times the note's frequency, which takes the
        // scratch off the attack. It uses up one noise value per cell, so the number of draws
        // depends on the pitch.
        for (double& v : line) v = soften.Process(noise.Next(), freq_ * 6.0);
        const long first = std::lround(start_ * kRate);
        const long count = std::lround(duration_ * kRate);
        size_t pos = 0;
        for (long n = 0; n < count; ++n) {
            const double out = line[pos];
            const size_t next = (pos + 1) % period;
            // Averaging a cell with its neighbour wears away the high harmonics first, as on a
            // real string, and damping_ lowers the rest once per trip round the line. At 440 Hz
            // and 0.996, damping alone leaves about 17 percent after a second. Lower notes make
            // fewer trips and ring longer.
            line[pos] = damping_ * 0.5 * (line[pos] + line[next]);
            pos = next;
            // A string still sounding when its time is up is faded over the last 20 ms, so that it
            // does not stop with a click.
            const double left = (count - n) / static_cast<double>(kRate);
            const double fade = left < 0.02 ? left / 0.02 : 1.0;
            Add(first + n, amp_ * out * fade);
        }
    }

private:
    // Kept as doubles with no limit while layers are added: sums may pass 1.0 until Finish scales
    // them.
    std::vector<double> _arrSample;
    bool _bLoop;

public:
    // Seeded per clip; recipes draw their scatter (sparkles, bubbles) from it as well.
    Noise noise;
};

// Note 69 is 440 Hz and 12 steps double it, so 81 gives 880. Fractions are allowed, and the pads
// and the failing sound use them for small detunings and slides.
double Midi(double note_) {
    return 440.0 * std::pow(2.0, (note_ - 69.0) / 12.0);
}

// -- instruments built from the primitives -------------------------------------------------

void Bell(Buffer& b_, double start_, double freq_, double amp_, double length_ = 0.6) {
    // The decay is tied to the length, so a bell of any length has its fundamental down to about 6
    // percent at the end, and the default 20 ms release takes it to zero.
    b_.AddTone({.start = start_,
                .duration = length_,
                .f0 = freq_,
                .amp = amp_,
                .partials = &kBell,
                .attack = 0.002,
                .decay = length_ * 0.35});
}

void Marimba(Buffer& b_, double start_, double freq_, double amp_, double length_ = 0.45) {
    // Shorter in proportion than a bell: the fundamental is at about 4 percent when the note ends.
    // A longer length_ slows the whole decay rather than adding a tail.
    b_.AddTone({.start = start_,
                .duration = length_,
                .f0 = freq_,
                .amp = amp_,
                .partials = &kMarimba,
                .attack = 0.003,
                .decay = length_ * 0.3});
}

void Glass(Buffer& b_, double start_, double freq_, double amp_, double length_ = 0.5) {
    // Uses the marimba's proportions with a quicker attack and the kGlass ratios, whose top
    // partials drop out for notes above about 1497 Hz.
    b_.AddTone({.start = start_,
                .duration = length_,
                .f0 = freq_,
                .amp = amp_,
                .partials = &kGlass,
                .attack = 0.002,
                .decay = length_ * 0.3});
}

// Short bright pop: a sine falling fast in pitch over a tiny click of noise.
void Pop(Buffer& b_, double start_, double freq_, double amp_) {
    // The pitch starts almost an octave high and falls to freq_ within 90 ms. For 700 Hz the tone
    // runs from 1330 down to 700, and the click under it from 2100 to 1400.
    b_.AddTone({.start = start_,
                .duration = 0.09,
                .f0 = freq_ * 1.9,
                .f1 = freq_,
                .amp = amp_,
                .partials = &kTriangle,
                .attack = 0.001,
                .decay = 0.03});
    b_.AddNoise(start_, 0.03, amp_ * 0.35, Svf::E_Mode::BAND, freq_ * 3.0, freq_ * 2.0, 1.2, 0.0005, 0.008);
}

// Low, soft impact: a sine dropping in pitch with a dull layer of low noise.
void Thud(Buffer& b_, double start_, double freq_, double amp_, double length_ = 0.25) {
    // The fall spans more than an octave around freq_: 70 Hz starts at 126 and ends at 56. The
    // partials are left at the default, a plain sine.
    b_.AddTone({.start = start_,
                .duration = length_,
                .f0 = freq_ * 1.8,
                .f1 = freq_ * 0.8,
                .amp = amp_,
                .attack = 0.002,
                .decay = length_ * 0.3});
    // The noise cutoff does not follow freq_, so thuds of different pitch share one dull surface.
    // It ends at 60 percent of the length and leaves the tail to the sine.
    b_.AddNoise(start_, length_ * 0.6, amp_ * 0.5, Svf::E_Mode::LOW, 900.0, 200.0, 0.8, 0.001,
                length_ * 0.12);
}

// Hollow knock of wood: resonant band of noise plus a damped body tone.
void WoodKnock(Buffer& b_, double start_, double freq_, double amp_) {
    // With a q of 6 the band passes its centre at about six times the input level, so the noise
    // itself takes on a pitch. For 520 Hz it slides from 676 to 520 while the body tone below runs
    // from 260 to 234.
    b_.AddNoise(start_, 0.12, amp_, Svf::E_Mode::BAND, freq_ * 1.3, freq_, 6.0, 0.0005, 0.025);
    b_.AddTone({.start = start_,
                .duration = 0.14,
                .f0 = freq_ * 0.5,
                .f1 = freq_ * 0.45,
                .amp = amp_ * 0.6,
                .partials = &kTriangle,
                .attack = 0.001,
                .decay = 0.035});
}

// Airy rush that rises or falls with its cutoff.
void Whoosh(Buffer& b_, double start_, double length_, double c0_, double c1_, double amp_) {
    // Argument order differs from AddSwell: here the cutoffs come before the amplitude. The order
    // of c0_ and c1_ decides whether the rush rises or falls.
    b_.AddSwell(start_, length_, amp_, c0_, c1_, 1.5);
}

// A spring: a wobbling tone with metallic partials.
void Boing(Buffer& b_, double start_, double f0_, double f1_, double amp_, double length_ = 0.35) {
    // The wobble of 22 cycles a second, 6 percent each way, rides on the glide from f0_ to f1_.
    // The default length has room for between seven and eight swings.
    b_.AddTone({.start = start_,
                .duration = length_,
                .f0 = f0_,
                .f1 = f1_,
                .amp = amp_,
                .partials = &kTriangle,
                .attack = 0.002,
                .decay = length_ * 0.4,
                .vibratoHz = 22.0,
                .vibratoDepth = 0.06});
}

void Sparkle(Buffer& b_, double start_, double length_, double baseHz_, int count_, double amp_) {
    for (int i = 0; i < count_; ++i) {
        const double t = start_ + length_ * i / count_ + b_.noise.Range(0.0, length_ / count_ * 0.5);
        // The random exponent from 0 to 1 spreads the pitches evenly by ear over the octave above
        // baseHz_. Time, pitch and loudness are drawn in separate statements; two draws among the
        // arguments of one call would leave their order to the compiler, and the clip could then
        // differ between builds.
        const double f = baseHz_ * std::pow(2.0, b_.noise.Range(0.0, 1.0));
        Glass(b_, t, f, amp_ * b_.noise.Range(0.5, 1.0), 0.25);
    }
}

// ============================================================================================
// [Effects]
// ============================================================================================

// Major scale above G4, one step per combo count: each further match of a cascade rings a
// little higher than the one before.
double ComboFrequency(int count_) {
    // Semitones of the seven notes of a major scale. Whole octaves are split off below: count 1 is
    // MIDI 67, count 8 is degree 7 and so 79, count 16 is degree 15 and so 67 + 24 + 2 = 93, or
    // 1760 Hz. count_ must be at least 1, since 0 would index before the table.
    static constexpr int kSteps[7] = {0, 2, 4, 5, 7, 9, 11};
    const int degree = count_ - 1;
    const int semis = 12 * (degree / 7) + kSteps[degree % 7];
    return Midi(67.0 + semis);
}

void ComboBreak(Buffer& b_, int count_) {
    const double f = ComboFrequency(count_);
    // The pop gives the attack, and the bell, 12 ms later at the same pitch, lets the step of the
    // scale be heard. The bell ends at 0.392 s, inside the 0.42 s these clips are given.
    Pop(b_, 0.0, f, 0.5);
    Bell(b_, 0.012, f, 0.42, 0.38);
    if (count_ >= 9) Bell(b_, 0.03, f * 1.5, 0.14, 0.3);  // long cascades get an extra fifth on top
}

struct EffectRecipe {
    // Sets the size of the buffer. Whatever the recipe draws beyond it is dropped, so a longer
    // tail needs a larger number here.
    double seconds;
    // Called by Run on a fresh, silent buffer whose noise is seeded from the clip's name. The map
    // is built before any drawing, so captured values must outlive the function that stored them.
    std::function<void(Buffer&)> draw;
    // The highest peak the clip may reach. The sounds of the look play over the game's own, many
    // at once in a cascade, so they stop lower than the rest.
    double ceiling = 0.95;  // the common ceiling (kEffectCeiling)
};

// Matters for clips that are held back by their peak. One that reaches the common loudness with a
// lower peak comes out the same with either ceiling.
constexpr double kLookCeiling = 0.85;

// The look's sounds: short and light, so that a burst of them sits under the game's own.
void LookRecipes(std::map<std::string, EffectRecipe, std::less<>>& r) {
    // Adds to the caller's map and gives each entry kLookCeiling as its third member; an entry
    // without it would take the common ceiling. The tone falls from 820 to 360 Hz, against the
    // rise of the popup sound that opens.
    r["pt_sfx_common_popup_close"] = {0.3,
                                      [](Buffer& b) {
                                          b.AddTone({.start = 0.0,
                                                     .duration = 0.18,
                                                     .f0 = 820,
                                                     .f1 = 360,
                                                     .amp = 0.4,
                                                     .partials = &kSine,
                                                     .attack = 0.005,
                                                     .decay = 0.09});
                                          Whoosh(b, 0.0, 0.16, 2200, 600, 0.2);
                                      },
                                      kLookCeiling};
    r["pt_sfx_common_scene_fade"] = {0.5, [](Buffer& b) { Whoosh(b, 0.0, 0.45, 500, 3000, 0.3); },
                                     kLookCeiling};
    // The chimes start 40 ms after the pop, so its falling pitch is heard alone first. Those near
    // the end outlast the 0.45 s clip and are cut by its closing fade.
    r["pt_sfx_ingame_firework_pop"] = {0.45,
                                       [](Buffer& b) {
                                           Pop(b, 0.0, 520, 0.5);
                                           Sparkle(b, 0.04, 0.3, 1800, 6, 0.18);
                                       },
                                       kLookCeiling};
    // Climbs the G major chord, 79, 83, 86, changing from marimba to bell on the top note, with
    // the chimes entering just after it.
    r["pt_sfx_ingame_praise"] = {0.6,
                                 [](Buffer& b) {
                                     Marimba(b, 0.0, Midi(79), 0.45, 0.3);
                                     Marimba(b, 0.08, Midi(83), 0.45, 0.3);
                                     Bell(b, 0.16, Midi(86), 0.4, 0.42);
                                     Sparkle(b, 0.18, 0.35, 2200, 5, 0.12);
                                 },
                                 kLookCeiling};
    r["pt_sfx_ingame_shake_thump"] = {0.35, [](Buffer& b) { Thud(b, 0.0, 70, 0.7, 0.3); }, kLookCeiling};
    // A quick rise with air on top. The rush ends at 0.12 s, before the tone does at 0.16.
    r["pt_sfx_ingame_yarn_beam"] = {0.22,
                                    [](Buffer& b) {
                                        b.AddTone({.start = 0.0,
                                                   .duration = 0.16,
                                                   .f0 = 1100,
                                                   .f1 = 1900,
                                                   .amp = 0.3,
                                                   .partials = &kSine,
                                                   .attack = 0.004,
                                                   .decay = 0.06});
                                        Whoosh(b, 0.0, 0.12, 1500, 5000, 0.12);
                                    },
                                    kLookCeiling};
    r["st_lobby_sfx_sparkle"] = {0.6, [](Buffer& b) { Sparkle(b, 0.0, 0.4, 2400, 7, 0.25); }, kLookCeiling};
}

// Builds the table that Run searches by registry name. std::less<> lets it be searched with a
// string_view directly, without making a std::string for each lookup.
std::map<std::string, EffectRecipe, std::less<>> EffectRecipes() {
    std::map<std::string, EffectRecipe, std::less<>> r;

    r["effect_sample"] = {0.3, [](Buffer& b) {
                              Marimba(b, 0.0, Midi(72), 0.5, 0.15);
                              Marimba(b, 0.12, Midi(79), 0.5, 0.18);
                          }};
    // The tick of high noise has no attack, so it starts at full level and gives the button its
    // edge. The falling tone carries the body of the sound.
    r["pt_sfx_common_button"] = {0.14,
                                 [](Buffer& b) {
                                     b.AddTone({.start = 0.0,
                                                .duration = 0.12,
                                                .f0 = 1200,
                                                .f1 = 700,
                                                .amp = 0.6,
                                                .partials = &kTriangle,
                                                .attack = 0.001,
                                                .decay = 0.03});
                                     b.AddNoise(0.0, 0.02, 0.2, Svf::E_Mode::HIGH, 3000, 3000, 0.7, 0.0,
                                                0.004);
                                 }};
    // The closing chime starts at 0.16 s and lasts 0.24, which fills the 0.4 s clip exactly.
    // Lengthening it means raising the clip length as well.
    r["pt_sfx_common_popup"] = {0.4, [](Buffer& b) {
                                    b.AddTone({.start = 0.0,
                                               .duration = 0.22,
                                               .f0 = 380,
                                               .f1 = 900,
                                               .amp = 0.45,
                                               .partials = &kSine,
                                               .attack = 0.01,
                                               .decay = 0.12});
                                    Whoosh(b, 0.0, 0.2, 600, 2400, 0.25);
                                    Glass(b, 0.16, Midi(88), 0.3, 0.24);
                                }};

    // Toy ball.
    r["pt_sfx_ingame_block_2x2_appear"] = {0.5, [](Buffer& b) {
                                               // The glide is one octave, 260 to 520 Hz, and the
                                               // second marimba note ends exactly with the clip at
                                               // 0.5 s.
                                               Boing(b, 0.0, 260, 520, 0.5, 0.3);
                                               Marimba(b, 0.18, Midi(76), 0.35, 0.3);
                                               Marimba(b, 0.26, Midi(83), 0.3, 0.24);
                                           }};
    r["pt_sfx_ingame_block_2x2_start"] = {0.4, [](Buffer& b) {
                                              Whoosh(b, 0.0, 0.35, 300, 2800, 0.6);
                                              b.AddTone({.start = 0.0,
                                                         .duration = 0.3,
                                                         .f0 = 200,
                                                         .f1 = 420,
                                                         .amp = 0.3,
                                                         .partials = &kTriangle,
                                                         .attack = 0.01,
                                                         .decay = 0.15});
                                          }};
    // Effects are drawn into a buffer that does not wrap, so despite the name nothing here rings
    // over from the end to the start; the recipe itself has to make the repeats join.
    r["pt_sfx_ingame_block_2x2_loop"] = {0.4,
                                         [](Buffer& b) {
                                             // Replayed back to back while the ball rolls: even level and
                                             // quick edges so the repeats join without a gap.
                                             b.AddNoise(0.0, 0.4, 0.7, Svf::E_Mode::LOW, 320, 320, 1.4, 0.01,
                                                        0.0);
                                             // Knocks fall at 0.02, 0.12, 0.22 and 0.32 s. The
                                             // next repeat puts its first at 0.42, so the
                                             // tenth-second beat carries on across the join.
                                             // Changing the clip length alone would break that.
                                             for (int i = 0; i < 4; ++i)
                                                 WoodKnock(b, 0.02 + i * 0.1, 420, 0.22);
                                         }};
    r["pt_sfx_ingame_block_2x2_end"] = {0.6, [](Buffer& b) {
                                            Thud(b, 0.0, 90, 0.7, 0.3);
                                            Sparkle(b, 0.05, 0.35, 1500, 5, 0.22);
                                        }};

    // Round bomb blast and its alternate take.
    r["pt_sfx_ingame_block_3x3_use"] = {0.8,
                                        [](Buffer& b) {
                                            // Two layers fall together: the sine drops from 140 to
                                            // 38 Hz while the low-pass on the noise closes from
                                            // 4000 to 250 Hz, so the blast opens bright and ends
                                            // as a rumble.
                                            b.AddTone({.start = 0.0,
                                                       .duration = 0.6,
                                                       .f0 = 140,
                                                       .f1 = 38,
                                                       .amp = 0.8,
                                                       .attack = 0.002,
                                                       .decay = 0.2});
                                            b.AddNoise(0.0, 0.75, 0.8, Svf::E_Mode::LOW, 4000, 250, 0.7,
                                                       0.001, 0.16);
                                        }};
    // Lookups compare the whole name, so the space before the 1 is part of the key. The take is
    // lower and slower than the first, with a short hiss of high noise 50 ms in.
    r["pt_sfx_ingame_block_3x3_use 1"] = {
        0.8,
        [](Buffer& b) {
            b.AddTone({.start = 0.0,
                       .duration = 0.7,
                       .f0 = 110,
                       .f1 = 32,
                       .amp = 0.8,
                       .attack = 0.002,
                       .decay = 0.26});
            b.AddNoise(0.0, 0.78, 0.7, Svf::E_Mode::LOW, 2600, 160, 0.8, 0.002, 0.22);
            b.AddNoise(0.05, 0.3, 0.2, Svf::E_Mode::HIGH, 5000, 3000, 0.7, 0.0, 0.06);
        }};
    r["pt_sfx_ingame_block_4x1_or_3x3_appear"] = {0.5, [](Buffer& b) {
                                                      Whoosh(b, 0.0, 0.18, 800, 4000, 0.3);
                                                      Bell(b, 0.08, Midi(79), 0.4, 0.4);
                                                      Bell(b, 0.16, Midi(86), 0.35, 0.34);
                                                  }};
    // Tone and rush both fall by a factor of ten, so they move as one. While the tone is above
    // about 1654 Hz its sixth harmonic is over the limit and stays out.
    r["pt_sfx_ingame_block_4x1_use"] = {0.6, [](Buffer& b) {
                                            b.AddTone({.start = 0.0,
                                                       .duration = 0.45,
                                                       .f0 = 1800,
                                                       .f1 = 180,
                                                       .amp = 0.45,
                                                       .partials = &kSoftSaw,
                                                       .attack = 0.002,
                                                       .decay = 0.2});
                                            Whoosh(b, 0.0, 0.55, 5000, 500, 0.55);
                                        }};
    // Steps up the C major chord 70 ms apart. Each bell rings 0.45 s, so the notes pile up into
    // the chord, and the last ends at 0.73 s.
    r["pt_sfx_ingame_block_5x1_appear"] = {0.8, [](Buffer& b) {
                                               const double notes[] = {72, 76, 79, 84, 88};
                                               for (int i = 0; i < 5; ++i)
                                                   Bell(b, i * 0.07, Midi(notes[i]), 0.34, 0.45);
                                               Sparkle(b, 0.3, 0.35, 2000, 4, 0.15);
                                           }};
    // Three octaves of rise, 300 to 2400 Hz. A decay of zero keeps the level flat all the way up,
    // so the 0.2 s release is what ends the tone. The last chime starts at 0.82 s or later and is
    // cut at the end of the clip.
    r["pt_sfx_ingame_block_5x1_use"] = {1.0, [](Buffer& b) {
                                            b.AddTone({.start = 0.0,
                                                       .duration = 0.7,
                                                       .f0 = 300,
                                                       .f1 = 2400,
                                                       .amp = 0.3,
                                                       .partials = &kTriangle,
                                                       .attack = 0.02,
                                                       .decay = 0.0,
                                                       .release = 0.2,
                                                       .vibratoHz = 9.0,
                                                       .vibratoDepth = 0.02});
                                            Whoosh(b, 0.0, 0.8, 400, 6000, 0.35);
                                            Sparkle(b, 0.2, 0.7, 1400, 9, 0.2);
                                        }};

    // Chips.
    r["pt_sfx_ingame_block_break"] = {0.2, [](Buffer& b) { Pop(b, 0.0, 700, 0.7); }};
    // Makes one name per combo count, pt_sfx_ingame_block_break_1 to _16, matching ComboFrequency,
    // which counts from 1. The count is captured by value because the recipes run long after this
    // loop has ended.
    for (int i = 1; i <= 16; ++i) {
        r["pt_sfx_ingame_block_break_" + std::to_string(i)] = {0.42, [i](Buffer& b) { ComboBreak(b, i); }};
    }
    r["pt_sfx_ingame_block_drop"] = {0.12,
                                     [](Buffer& b) {
                                         b.AddTone({.start = 0.0,
                                                    .duration = 0.1,
                                                    .f0 = 260,
                                                    .f1 = 170,
                                                    .amp = 0.6,
                                                    .attack = 0.001,
                                                    .decay = 0.025});
                                         b.AddNoise(0.0, 0.02, 0.25, Svf::E_Mode::BAND, 1800, 1200, 1.0, 0.0,
                                                    0.005);
                                     }};
    // Two dull notes, each sagging a little. The second starts at 0.12 s, the moment the first
    // ends, and fills the rest of the 0.32 s clip.
    r["pt_sfx_ingame_block_miss"] = {0.32,
                                     [](Buffer& b) {
                                         b.AddTone({.start = 0.0,
                                                    .duration = 0.12,
                                                    .f0 = 392,
                                                    .f1 = 370,
                                                    .amp = 0.5,
                                                    .partials = &kTriangle,
                                                    .attack = 0.003,
                                                    .decay = 0.08});
                                         b.AddTone({.start = 0.12,
                                                    .duration = 0.2,
                                                    .f0 = 300,
                                                    .f1 = 250,
                                                    .amp = 0.5,
                                                    .partials = &kTriangle,
                                                    .attack = 0.003,
                                                    .decay = 0.1});
                                     }};
    r["pt_sfx_ingame_block_move"] = {0.18, [](Buffer& b) { Whoosh(b, 0.0, 0.17, 900, 2600, 0.8); }};
    // Six strokes 0.11 s apart change direction each time: even ones sweep up from 1200 to 2400
    // Hz, odd ones back down. The marimba under them climbs in whole tones from MIDI 67 to 77.
    r["pt_sfx_ingame_block_shuffle"] = {0.8, [](Buffer& b) {
                                            for (int i = 0; i < 6; ++i) {
                                                Whoosh(b, i * 0.11, 0.12, i % 2 ? 2400 : 1200,
                                                       i % 2 ? 1200 : 2400, 0.5);
                                                Marimba(b, i * 0.11, Midi(67 + 2 * i), 0.2, 0.15);
                                            }
                                        }};
    // Two chimes a fifth apart, 88 and 95. The first is kept short so that the second rings almost
    // alone.
    r["pt_sfx_ingame_get_clear_obj"] = {0.45, [](Buffer& b) {
                                            Glass(b, 0.0, Midi(88), 0.45, 0.25);
                                            Glass(b, 0.07, Midi(95), 0.45, 0.36);
                                        }};

    // Level flow.
    r["pt_sfx_ingame_level_start"] = {0.8, [](Buffer& b) {
                                          Whoosh(b, 0.0, 0.3, 500, 3000, 0.4);
                                          Marimba(b, 0.2, Midi(72), 0.4);
                                          Marimba(b, 0.32, Midi(79), 0.4);
                                          Bell(b, 0.44, Midi(84), 0.4, 0.35);
                                      }};
    // Few moves left: a short falling two-note call, softer than the level's own sounds.
    r["pt_sfx_ingame_moves_low"] = {0.45, [](Buffer& b) {
                                        Marimba(b, 0.0, Midi(81), 0.4, 0.2);
                                        Marimba(b, 0.11, Midi(76), 0.4, 0.3);
                                    }};
    // The chord is climbed one note at a time and then struck whole at 0.42 s, each note at half
    // the level because four sound together. That last chord ends exactly with the clip at 1.0 s.
    r["pt_sfx_ingame_level_clear"] = {1.0, [](Buffer& b) {
                                          const double notes[] = {72, 76, 79, 84};
                                          for (int i = 0; i < 4; ++i)
                                              Bell(b, i * 0.1, Midi(notes[i]), 0.4, 0.6);
                                          for (double n : {72.0, 76.0, 79.0, 84.0})
                                              Bell(b, 0.42, Midi(n), 0.2, 0.58);
                                      }};
    // A held C major chord with a slow 40 ms attack, under one high bell that marks the start. The
    // four chord notes begin together, so their levels add.
    r["pt_sfx_ingame_level_cleared"] = {1.0, [](Buffer& b) {
                                            for (double n : {60.0, 64.0, 67.0, 72.0}) {
                                                b.AddTone({.start = 0.0,
                                                           .duration = 0.95,
                                                           .f0 = Midi(n),
                                                           .amp = 0.2,
                                                           .partials = &kWarm,
                                                           .attack = 0.04,
                                                           .decay = 0.5});
                                            }
                                            Bell(b, 0.0, Midi(84), 0.3, 0.9);
                                            Sparkle(b, 0.1, 0.6, 1800, 6, 0.14);
                                        }};
    r["pt_sfx_ingame_level_fail"] = {1.0,
                                     [](Buffer& b) {
                                         const double notes[] = {67, 66, 65, 64};
                                         // Four notes fall by semitones from MIDI 67 to 64. The
                                         // first three last 0.22 s on a 0.2 s step, so each
                                         // overlaps the next by 20 ms. The last one slides down a
                                         // further 0.7 of a semitone and is the only one to waver:
                                         // the others have a vibratoHz of 0, which switches
                                         // vibratoDepth off.
                                         for (int i = 0; i < 4; ++i) {
                                             b.AddTone({.start = i * 0.2,
                                                        .duration = i == 3 ? 0.2 : 0.22,
                                                        .f0 = Midi(notes[i]),
                                                        .f1 = Midi(notes[i] - (i == 3 ? 0.7 : 0.0)),
                                                        .amp = 0.45,
                                                        .partials = &kSoftSquare,
                                                        .attack = 0.01,
                                                        .decay = 0.25,
                                                        .release = 0.04,
                                                        .vibratoHz = i == 3 ? 5.0 : 0.0,
                                                        .vibratoDepth = 0.01});
                                         }
                                     }};

    // Obstacles: boxes crack with wooden knocks, the last level with a crash.
    r["pt_sfx_ingame_obj_box_1"] = {0.55, [](Buffer& b) {
                                        WoodKnock(b, 0.0, 520, 0.7);
                                        b.AddNoise(0.0, 0.5, 0.5, Svf::E_Mode::BAND, 2400, 600, 1.2, 0.001,
                                                   0.09);
                                        WoodKnock(b, 0.06, 760, 0.35);
                                        WoodKnock(b, 0.13, 640, 0.25);
                                    }};
    // Takes 2 to 6 step down in pitch, with first knocks at 600, 480, 400, 340 and 300 Hz. From
    // take 4 on a thud joins, itself lower and louder each time, so a new take should keep to both
    // lines.
    r["pt_sfx_ingame_obj_box_2"] = {0.25, [](Buffer& b) { WoodKnock(b, 0.0, 600, 0.8); }};
    r["pt_sfx_ingame_obj_box_3"] = {0.25, [](Buffer& b) { WoodKnock(b, 0.0, 480, 0.8); }};
    r["pt_sfx_ingame_obj_box_4"] = {0.3, [](Buffer& b) {
                                        WoodKnock(b, 0.0, 400, 0.8);
                                        Thud(b, 0.0, 110, 0.3, 0.2);
                                    }};
    r["pt_sfx_ingame_obj_box_5"] = {0.3, [](Buffer& b) {
                                        WoodKnock(b, 0.0, 340, 0.8);
                                        Thud(b, 0.0, 95, 0.35, 0.25);
                                    }};
    r["pt_sfx_ingame_obj_box_6"] = {0.35, [](Buffer& b) {
                                        WoodKnock(b, 0.0, 300, 0.8);
                                        WoodKnock(b, 0.05, 420, 0.4);
                                        Thud(b, 0.0, 85, 0.4, 0.3);
                                    }};
    r["pt_sfx_ingame_obj_diamond_down"] = {0.6, [](Buffer& b) {
                                               // the toy mouse squeaks as it is carried off
                                               b.AddTone({.start = 0.0,
                                                          .duration = 0.14,
                                                          .f0 = 1500,
                                                          .f1 = 2300,
                                                          .amp = 0.35,
                                                          .partials = &kTriangle,
                                                          .attack = 0.01,
                                                          .decay = 0.0,
                                                          .release = 0.04,
                                                          .vibratoHz = 30.0,
                                                          .vibratoDepth = 0.03});
                                               Glass(b, 0.14, Midi(91), 0.4, 0.3);
                                               Glass(b, 0.22, Midi(86), 0.35, 0.36);
                                           }};
    // The spring falls by more than an octave while two clangs at 1250 and 1630 Hz start 100 ms
    // apart. Their spacing is not a musical interval, which keeps them sounding like struck wire.
    r["pt_sfx_ingame_obj_fence_1"] = {0.6, [](Buffer& b) {
                                          Boing(b, 0.0, 500, 220, 0.5, 0.45);
                                          b.AddTone({.start = 0.02,
                                                     .duration = 0.5,
                                                     .f0 = 1250,
                                                     .amp = 0.25,
                                                     .partials = &kMetal,
                                                     .attack = 0.001,
                                                     .decay = 0.1});
                                          b.AddTone({.start = 0.12,
                                                     .duration = 0.4,
                                                     .f0 = 1630,
                                                     .amp = 0.18,
                                                     .partials = &kMetal,
                                                     .attack = 0.001,
                                                     .decay = 0.08});
                                      }};
    // Takes 2 to 4 share one shape, each lower than the one before: the spring starts at 420, 380
    // and 340 Hz, the clang sits at 1400, 1200 and 1050.
    r["pt_sfx_ingame_obj_fence_2"] = {0.4, [](Buffer& b) {
                                          Boing(b, 0.0, 420, 330, 0.5, 0.35);
                                          b.AddTone({.start = 0.0,
                                                     .duration = 0.3,
                                                     .f0 = 1400,
                                                     .amp = 0.18,
                                                     .partials = &kMetal,
                                                     .attack = 0.001,
                                                     .decay = 0.06});
                                      }};
    r["pt_sfx_ingame_obj_fence_3"] = {0.4, [](Buffer& b) {
                                          Boing(b, 0.0, 380, 300, 0.5, 0.35);
                                          b.AddTone({.start = 0.0,
                                                     .duration = 0.3,
                                                     .f0 = 1200,
                                                     .amp = 0.18,
                                                     .partials = &kMetal,
                                                     .attack = 0.001,
                                                     .decay = 0.06});
                                      }};
    r["pt_sfx_ingame_obj_fence_4"] = {0.4, [](Buffer& b) {
                                          Boing(b, 0.0, 340, 270, 0.5, 0.35);
                                          b.AddTone({.start = 0.0,
                                                     .duration = 0.3,
                                                     .f0 = 1050,
                                                     .amp = 0.2,
                                                     .partials = &kMetal,
                                                     .attack = 0.001,
                                                     .decay = 0.07});
                                      }};
    r["pt_sfx_ingame_obj_leaf"] = {0.35,
                                   [](Buffer& b) {
                                       // Four bursts 50 ms apart, each lasting 120, so they run
                                       // into one rustle. Their level falls from 0.6 to 0.3.
                                       for (int i = 0; i < 4; ++i) {
                                           b.AddNoise(i * 0.05, 0.12, 0.6 - i * 0.1, Svf::E_Mode::BAND, 4200,
                                                      2600, 1.0, 0.004, 0.03);
                                       }
                                       b.AddPluck(0.0, Midi(81), 0.3, 0.25, 0.99);
                                   }};

    // Lobby: building the car's parts and the town.
    r["pt_sfx_lobby_build_artificial_building"] = {1.0, [](Buffer& b) {
                                                       // Three hammer strokes, 0.22 s apart and each 30 Hz
                                                       // lower, with a faint clang on top of each. The bell
                                                       // that follows at 0.7 s ends exactly with the clip.
                                                       for (int i = 0; i < 3; ++i) {
                                                           WoodKnock(b, i * 0.22, 520 - i * 30, 0.8);
                                                           b.AddTone({.start = i * 0.22,
                                                                      .duration = 0.2,
                                                                      .f0 = 1800,
                                                                      .amp = 0.12,
                                                                      .partials = &kMetal,
                                                                      .attack = 0.001,
                                                                      .decay = 0.04});
                                                       }
                                                       Bell(b, 0.7, Midi(79), 0.3, 0.3);
                                                   }};
    // A second, higher strike 0.18 s later overlaps the first, and the 50 ms of high noise marks
    // the first contact only.
    r["pt_sfx_lobby_build_artificial_metal"] = {0.8, [](Buffer& b) {
                                                    b.AddTone({.start = 0.0,
                                                               .duration = 0.75,
                                                               .f0 = 520,
                                                               .amp = 0.5,
                                                               .partials = &kMetal,
                                                               .attack = 0.001,
                                                               .decay = 0.22});
                                                    b.AddTone({.start = 0.18,
                                                               .duration = 0.55,
                                                               .f0 = 690,
                                                               .amp = 0.35,
                                                               .partials = &kMetal,
                                                               .attack = 0.001,
                                                               .decay = 0.18});
                                                    b.AddNoise(0.0, 0.05, 0.3, Svf::E_Mode::HIGH, 4000, 4000,
                                                               0.8, 0.0, 0.01);
                                                }};
    // Climbs a G major chord 80 ms at a time. Each note lasts 0.6 s, so all five are still ringing
    // when the last one enters at 0.32 s.
    r["pt_sfx_lobby_build_complete"] = {1.0, [](Buffer& b) {
                                            const double notes[] = {67, 71, 74, 79, 83};
                                            for (int i = 0; i < 5; ++i)
                                                Glass(b, i * 0.08, Midi(notes[i]), 0.35, 0.6);
                                            Sparkle(b, 0.4, 0.5, 2200, 5, 0.15);
                                        }};
    r["pt_sfx_lobby_build_natural_ground"] = {0.6, [](Buffer& b) {
                                                  Thud(b, 0.0, 70, 0.7, 0.4);
                                                  b.AddNoise(0.02, 0.45, 0.5, Svf::E_Mode::LOW, 1400, 300,
                                                             0.8, 0.005, 0.12);
                                              }};
    r["pt_sfx_lobby_build_natural_leaf"] = {0.6, [](Buffer& b) {
                                                // Six bursts, each 0.14 s long on a 0.06 s step,
                                                // overlap into a steady rustle with no falling
                                                // level, unlike the four-burst leaf of the game
                                                // board.
                                                for (int i = 0; i < 6; ++i) {
                                                    b.AddNoise(i * 0.06, 0.14, 0.5, Svf::E_Mode::BAND, 5000,
                                                               3000, 1.0, 0.005, 0.035);
                                                }
                                                b.AddPluck(0.05, Midi(76), 0.45, 0.3, 0.993);
                                                b.AddPluck(0.15, Midi(83), 0.4, 0.25, 0.993);
                                            }};
    // Three layers make the weight: the thud below, a knock at 260 Hz in the middle, and noise
    // sliding from 1600 to 700 Hz as the rubble, which enters 30 ms late.
    r["pt_sfx_lobby_build_natural_rock"] = {0.6, [](Buffer& b) {
                                                Thud(b, 0.0, 60, 0.8, 0.35);
                                                WoodKnock(b, 0.0, 260, 0.5);
                                                b.AddNoise(0.03, 0.4, 0.4, Svf::E_Mode::BAND, 1600, 700, 1.5,
                                                           0.002, 0.08);
                                            }};
    r["pt_sfx_lobby_build_natural_water"] = {0.8, [](Buffer& b) {
                                                 // bubbles: short sine blips that slide upwards
                                                 for (int i = 0; i < 7; ++i) {
                                                     // Bubbles come every 90 ms with up to 30 ms of
                                                     // shift, so two starts are never less than 60 ms
                                                     // apart. Start and pitch are drawn in this order;
                                                     // swapping the two lines would change the clip.
                                                     const double t = i * 0.09 + b.noise.Range(0.0, 0.03);
                                                     const double f = b.noise.Range(500, 1100);
                                                     b.AddTone({.start = t,
                                                                .duration = 0.08,
                                                                .f0 = f,
                                                                .f1 = f * 1.8,
                                                                .amp = 0.45,
                                                                .attack = 0.004,
                                                                .decay = 0.03});
                                                 }
                                                 // A quiet flat bed of low noise under the bubbles.
                                                 // It is drawn after them, so its own noise values do
                                                 // not disturb their scatter.
                                                 b.AddNoise(0.0, 0.75, 0.15, Svf::E_Mode::LOW, 900, 600, 0.8,
                                                            0.1, 0.0);
                                             }};
    r["pt_sfx_lobby_town_complete_fireworks"] = {1.0, [](Buffer& b) {
                                                     // The rocket's whistle ends at 0.4 s, just where the
                                                     // thud of the burst begins; the two numbers have to
                                                     // move together.
                                                     b.AddTone({.start = 0.0,
                                                                .duration = 0.4,
                                                                .f0 = 900,
                                                                .f1 = 2600,
                                                                .amp = 0.25,
                                                                .attack = 0.02,
                                                                .decay = 0.0,
                                                                .release = 0.05});
                                                     Thud(b, 0.4, 90, 0.6, 0.4);
                                                     for (int i = 0; i < 14; ++i) {
                                                         // These starts are drawn over the whole span rather
                                                         // than slot by slot as in Sparkle, so crackles may
                                                         // bunch or coincide. The latest begins before 0.9 s
                                                         // and lasts 40 ms, inside the 1 s clip.
                                                         const double t = 0.45 + b.noise.Range(0.0, 0.45);
                                                         b.AddNoise(t, 0.04, 0.4, Svf::E_Mode::HIGH, 3500,
                                                                    3500, 0.8, 0.0, 0.008);
                                                     }
                                                 }};
    r["pt_sfx_lobby_town_complete_landmark"] = {1.0, [](Buffer& b) {
                                                    // A wide G major chord held for almost the whole
                                                    // clip. Bells at MIDI 79, 84 and 89 then climb over
                                                    // it in fourths, and the last is cut by the clip's
                                                    // end.
                                                    for (double n : {55.0, 62.0, 67.0, 71.0, 74.0}) {
                                                        b.AddTone({.start = 0.0,
                                                                   .duration = 0.98,
                                                                   .f0 = Midi(n),
                                                                   .amp = 0.18,
                                                                   .partials = &kWarm,
                                                                   .attack = 0.05,
                                                                   .decay = 0.6});
                                                    }
                                                    for (int i = 0; i < 3; ++i)
                                                        Bell(b, i * 0.12, Midi(79 + 5 * i), 0.3, 0.8);
                                                }};
    // The smaller sibling of the landmark sound: three notes of the same chord instead of five, a
    // shorter hold and one bell.
    r["pt_sfx_lobby_town_complete_landmark_1stage"] = {0.8, [](Buffer& b) {
                                                           for (double n : {62.0, 67.0, 71.0}) {
                                                               b.AddTone({.start = 0.0,
                                                                          .duration = 0.75,
                                                                          .f0 = Midi(n),
                                                                          .amp = 0.2,
                                                                          .partials = &kWarm,
                                                                          .attack = 0.04,
                                                                          .decay = 0.45});
                                                           }
                                                           Bell(b, 0.05, Midi(79), 0.3, 0.6);
                                                       }};
    r["st_lobby_add_funiture"] = {0.5, [](Buffer& b) {
                                      Thud(b, 0.0, 120, 0.6, 0.2);
                                      Marimba(b, 0.1, Midi(76), 0.35, 0.3);
                                      Marimba(b, 0.18, Midi(81), 0.35, 0.3);
                                  }};
    r["st_lobby_common_button"] = {0.12, [](Buffer& b) { WoodKnock(b, 0.0, 1400, 0.8); }};
    // The first chime is cut to 0.1 s so that it reads as a pick-up to the second, a fourth
    // higher, which rings to the end of the clip.
    r["st_lobby_sfx_coin_add"] = {0.5, [](Buffer& b) {
                                      Glass(b, 0.0, Midi(83), 0.45, 0.1);
                                      Glass(b, 0.08, Midi(88), 0.5, 0.42);
                                  }};
    r["st_lobby_sfx_say"] = {0.5,
                             [](Buffer& b) {
                                 // three chirped syllables, a friendly "hi there!"
                                 const double pitches[][2] = {{520, 640}, {600, 520}, {560, 760}};
                                 // Syllables start every 0.15 s and last 0.12, so 30 ms of silence
                                 // separates them. With no decay they keep an even level, and the
                                 // three glides go up, down and up.
                                 for (int i = 0; i < 3; ++i) {
                                     b.AddTone({.start = i * 0.15,
                                                .duration = 0.12,
                                                .f0 = pitches[i][0],
                                                .f1 = pitches[i][1],
                                                .amp = 0.4,
                                                .partials = &kSoftSquare,
                                                .attack = 0.01,
                                                .decay = 0.0,
                                                .release = 0.04,
                                                .vibratoHz = 18.0,
                                                .vibratoDepth = 0.015});
                                 }
                             }};
    // Comes last, so a name listed in both places would take its recipe from LookRecipes.
    LookRecipes(r);
    return r;
}

// ============================================================================================
// [Music]
// ============================================================================================

// A bar of a looping bed: its chord as MIDI notes, lowest first.
struct Bar {
    // Entry 0 is played by the bass and entries 1 to 3 by the plucked pattern, so a chord needs
    // four notes.
    std::vector<double> chord;
};

// Soft pad under the whole bar.
void Pad(Buffer& b_, double start_, double length_, const std::vector<double>& chord_, double amp_) {
    // Plays each chord note twice, an octave up, with the two copies 0.12 of a semitone apart.
    // They drift in and out of phase: for note 60 they lie near 521.4 and 525.1 Hz and beat about
    // 3.6 times a second. amp_ is per copy, so a three-note chord sums six voices.
    for (double n : chord_) {
        for (double detune : {-0.06, 0.06}) {
            // The attack and the release, a quarter of a second each, lie within length_. When
            // pads follow each other bar by bar, one has faded out where the next begins to swell.
            b_.AddTone({.start = start_,
                        .duration = length_,
                        .f0 = Midi(n + 12 + detune),
                        .amp = amp_,
                        .partials = &kWarm,
                        .attack = 0.25,
                        .decay = 0.0,
                        .release = 0.25});
        }
    }
}

void Bass(Buffer& b_, double start_, double length_, double note_, double amp_) {
    // The slow decay leaves about a fifth of the level at the end, which the 50 ms release then
    // closes, so repeated notes stay apart.
    b_.AddTone({.start = start_,
                .duration = length_,
                .f0 = Midi(note_),
                .amp = amp_,
                .partials = &kWarm,
                .attack = 0.01,
                .decay = length_ * 0.6,
                .release = 0.05});
}

void Hat(Buffer& b_, double start_, double amp_) {
    // Noise above 7000 Hz with a 12 ms decay. The cutoff is the same at both ends, so there is no
    // sweep.
    b_.AddNoise(start_, 0.05, amp_, Svf::E_Mode::HIGH, 7000, 7000, 0.8, 0.0, 0.012);
}

void Kick(Buffer& b_, double start_, double amp_) {
    // The drop from 130 to 48 Hz makes the beat; no noise layer is added. The partials are left at
    // the default sine.
    b_.AddTone(
        {.start = start_, .duration = 0.2, .f0 = 130, .f1 = 48, .amp = amp_, .attack = 0.001, .decay = 0.07});
}


// -- composing ------------------------------------------------------------------------------

// One note of a melody: when it starts (beats from the start of its bar), its pitch (MIDI) and
// how long it lasts (beats).
struct Note {
    // May be fractional: 3.5 is the last off-beat of a four-beat bar.
    double beat;
    double midi;
    // The written length. PlaySections stretches it by a tenth and turns it into seconds before an
    // instrument sees it.
    double beats;
};
using Phrase = std::vector<std::vector<Note>>;  // one list of notes per bar

// A section: its bars' chords (MIDI, root first) and its melody with the instrument that plays it.
struct Section {
    // One entry per bar, and their number sets how long the section lasts. The backings read
    // entries 0 to 3, so each chord needs four notes.
    std::vector<std::vector<double>> chords;
    // Borrowed, and must live until PlaySections returns. Null leaves the section to the backing
    // alone; a melody with fewer bars than chords falls silent after its last one.
    const Phrase* melody;
    // Is told how long the note should last but may cap or ignore that, as the struck instruments
    // do.
    std::function<void(Buffer&, double start, double freq, double amp, double seconds)> voice;
    // Set per instrument, since a sustained lead at the level of a marimba would sound far louder.
    double amp;
};

// Plays sections one after another, bar by bar, handing each bar's start and chord to `backing`.
void PlaySections(Buffer& b_, double beat_, int beatsPerBar_, const std::vector<Section>& sections_,
                  const std::function<void(Buffer&, double t0, int bar, int section, const std::vector<double>&)>& backing_) {
    const double bar = beat_ * beatsPerBar_;
    // Counts bars through the whole piece, while k starts again in each section. Section 2, bar 3
    // of a song in eights is bar 19; with two-second bars it begins at 38 s.
    int index = 0;
    for (size_t si = 0; si < sections_.size(); ++si) {
        const Section& s = sections_[si];
        for (size_t k = 0; k < s.chords.size(); ++k, ++index) {
            // Multiplied out rather than added up, so rounding does not build up over the length
            // of the song.
            const double t0 = index * bar;
            // The backing gets the bar within its section, not the running count, so a test such
            // as bar == 7 means the last bar of each eight.
            backing_(b_, t0, static_cast<int>(k), static_cast<int>(si), s.chords[k]);
            if (!s.melody || k >= s.melody->size()) continue;
            // Notes sound a tenth longer than written, so neighbours overlap slightly and the line
            // sings. The floor of 0.25 s keeps very short notes audible: half a beat at 120 bpm is
            // 0.5 × 0.5 × 1.1 = 0.275 s and just clears it.
            for (const Note& n : (*s.melody)[k])
                s.voice(b_, t0 + n.beat * beat_, Midi(n.midi), s.amp, std::max(0.25, n.beats * beat_ * 1.1));
        }
    }
}

// A brushed snare: a band of noise around 2 kHz with a quick fall.
void Brush(Buffer& b_, double start_, double amp_) {
    // The centre slides down from 2400 to 1500 Hz under a 50 ms decay.
    b_.AddNoise(start_, 0.16, amp_, Svf::E_Mode::BAND, 2400, 1500, 0.9, 0.002, 0.05);
}

// A soft lead: a rounded square tone with a slow vibrato.
void Lead(Buffer& b_, double start_, double freq_, double amp_, double seconds_) {
    // The decay is tied to the note's length and leaves over a quarter of the level at the end, so
    // long notes do not die early. The vibrato moves the pitch by 0.4 percent, about 7 hundredths
    // of a semitone.
    b_.AddTone({.start = start_,
                .duration = seconds_,
                .f0 = freq_,
                .amp = amp_,
                .partials = &kSoftSquare,
                .attack = 0.02,
                .decay = seconds_ * 0.8,
                .release = 0.06,
                .vibratoHz = 5.0,
                .vibratoDepth = 0.004});
}

// In-game: bright and busy, 120 bpm in C, four sections of eight bars (64 s). A: the tune on a
// soft lead; A': the same tune varied, on marimba; B: calmer bars on bells in A minor; A'': the
// tune again over the fullest drums, ending on G7 to turn back to the top.
void InGameSong(Buffer& b_) {
    // Each inner list is one bar of {beat, MIDI note, length in beats}, and each bar's lengths add
    // up to four. The eight bars run in step with the eight chords of a section, so editing a
    // bar's notes means checking them against the chord of the same number.
    static const Phrase tune{
        {{0, 76, 1}, {1, 79, 1}, {2, 84, 1.5}, {3.5, 83, 0.5}}, {{0, 81, 2}, {2, 76, 1}, {3, 79, 1}},
        {{0, 77, 1}, {1, 81, 1}, {2, 84, 1}, {3, 81, 1}},       {{0, 79, 3}, {3, 74, 1}},
        {{0, 76, 1}, {1, 79, 1}, {2, 84, 1}, {3, 86, 1}},       {{0, 88, 2}, {2, 86, 1}, {3, 83, 1}},
        {{0, 84, 1}, {1, 81, 1}, {2, 77, 1}, {3, 81, 1}},       {{0, 79, 4}}};
    // Written over the same chords as the tune, with most bars broken into shorter steps. That
    // suits the marimba, whose notes do not hold.
    static const Phrase varied{
        {{0, 72, 0.5}, {0.5, 76, 0.5}, {1, 79, 1}, {2, 76, 0.5}, {2.5, 79, 0.5}, {3, 84, 1}},
        {{0, 84, 1}, {1, 81, 1}, {2, 76, 2}},
        {{0, 77, 0.5}, {0.5, 81, 0.5}, {1, 84, 1}, {2, 81, 0.5}, {2.5, 84, 0.5}, {3, 89, 1}},
        {{0, 86, 2}, {2, 83, 2}},
        {{0, 72, 0.5}, {0.5, 76, 0.5}, {1, 79, 1}, {2, 76, 0.5}, {2.5, 79, 0.5}, {3, 84, 1}},
        {{0, 83, 1}, {1, 79, 1}, {2, 76, 2}},
        {{0, 77, 1}, {1, 81, 1}, {2, 86, 1}, {3, 84, 1}},
        {{0, 83, 2}, {2, 86, 2}}};
    static const Phrase bridge{{{0, 81, 2}, {2, 84, 2}},        {{0, 81, 3}, {3, 77, 1}},
                               {{0, 79, 2}, {2, 76, 2}},        {{0, 74, 4}},
                               {{0, 76, 1}, {1, 81, 1}, {2, 84, 1}, {3, 88, 1}},
                               {{0, 89, 2}, {2, 88, 1}, {3, 84, 1}},
                               {{0, 86, 2}, {2, 81, 2}},        {{0, 83, 2}, {2, 79, 1}, {3, 77, 1}}};
    // Root first for the bass, then three notes close to middle C for the pad and the chimes.
    // Keeping those three within a narrow range makes the chords move by small steps.
    const std::vector<std::vector<double>> a{{48, 60, 64, 67}, {45, 57, 60, 64}, {41, 57, 60, 65}, {43, 55, 59, 62},
                                             {48, 60, 64, 67}, {40, 55, 59, 64}, {41, 57, 60, 65}, {43, 55, 59, 62}};
    std::vector<std::vector<double>> aEnd = a;
    // Changes a copy, so the first two sections keep the plain chord. The 55 gives way to 53, the
    // seventh, which pulls back to the C that opens the loop.
    aEnd[7] = {43, 53, 59, 62};  // G7
    const std::vector<std::vector<double>> bChords{{45, 57, 60, 64}, {41, 57, 60, 65}, {48, 55, 60, 64},
                                                   {43, 55, 59, 62}, {45, 57, 60, 64}, {41, 57, 60, 65},
                                                   {38, 57, 62, 65}, {43, 53, 59, 62}};
    // Ignores the written length: a struck bar rings for half a second whatever the score says.
    auto marimba = [](Buffer& b, double t, double f, double amp, double) { Marimba(b, t, f, amp, 0.5); };
    // Lets a bell ring 0.4 s past its note, up to 1.4 s. Both caps also limit how far the last
    // notes reach over the loop's end.
    auto bell = [](Buffer& b, double t, double f, double amp, double len) { Bell(b, t, f, amp, std::min(1.4, len + 0.4)); };
    const std::vector<Section> sections{{a, &tune, Lead, 0.075},
                                        {a, &varied, marimba, 0.2},
                                        {bChords, &bridge, bell, 0.13},
                                        {aEnd, &tune, Lead, 0.075}};
    // Seconds per beat. Four sections of eight bars of four beats come to 128 beats, or 64 s,
    // which must stay equal to the length given in MusicRecipes.
    const double beat = 0.5;
    PlaySections(b_, beat, 4, sections, [&](Buffer& b, double t0, int bar, int section, const std::vector<double>& c) {
        const bool last = section == 3 && bar == 7;
        // Leaves out c[0], which belongs to the bass. The pad is a little stronger in section 2,
        // where the drums thin out.
        Pad(b, t0, 4 * beat, {c[1], c[2], c[3]}, section == 2 ? 0.02 : 0.014);
        // bass: root on the beats, the octave and fifth on the off-beats
        const double bassLine[8] = {0, 0, 12, 0, 7, 0, 12, 7};
        // Eight half-beats of 0.25 s, each note lasting 0.225, so the line stays detached. On a C
        // bar the pitches run 48, 48, 60, 48, 55, 48, 60, 55, with the even steps louder.
        for (int i = 0; i < 8; ++i) Bass(b, t0 + i * beat / 2, beat * 0.45, c[0] + bassLine[i], i % 2 ? 0.16 : 0.24);
        // chord tones broken in eighths, quieter in the bridge
        const int pattern[8] = {1, 2, 3, 2, 1, 3, 2, 3};
        // The pattern picks from entries 1 to 3, again leaving the root out, and plays an octave
        // up to stay clear of the pad's chord notes as written.
        for (int i = 0; i < 8; ++i)
            Glass(b, t0 + i * beat / 2, Midi(c[static_cast<size_t>(pattern[i])] + 12), section == 2 ? 0.03 : 0.045, 0.3);
        // drums: kick on one and three, brush on two and four, hats on the off-beats
        for (int i = 0; i < 4; ++i) {
            // Section 2, the bridge, keeps a softer kick and loses the brush, while section 3 adds
            // hats on the beats. Sections are told apart by their place in the list above, so
            // reordering them moves these changes too.
            if (i % 2 == 0) Kick(b, t0 + i * beat, section == 2 ? 0.18 : 0.26);
            if (i % 2 == 1 && section != 2) Brush(b, t0 + i * beat, section == 3 ? 0.1 : 0.075);
            Hat(b, t0 + i * beat + beat / 2, section == 2 ? 0.03 : 0.05);
            if (section == 3) Hat(b, t0 + i * beat, 0.025);
        }
        // Falls on the last half-beat, 1.75 s into the bar. The final bar is left out, since its
        // next section is the start of the loop.
        if (bar == 7 && !last) Brush(b, t0 + 3.5 * beat, 0.06);  // a pick-up into the next section
    });
}

// Lobby: an easy waltz, 96 bpm in F, four sections of eight bars (60 s). A on marimba, A' on
// bells a little higher, B a plucked answer in B flat, A'' on marimba doubled by glass; the last
// bar is C7, which turns back to F.
void LobbyWaltz(Buffer& b_) {
    // Bars of three beats here: each inner list adds up to three. The second phrase shares its
    // first four bars with this one and then closes on the home note, 77.
    static const Phrase a1{{{0, 72, 1}, {1, 77, 1}, {2, 81, 1}}, {{0, 79, 2}, {2, 77, 1}},
                           {{0, 74, 1}, {1, 77, 1}, {2, 82, 1}}, {{0, 81, 3}},
                           {{0, 81, 1}, {1, 79, 1}, {2, 77, 1}}, {{0, 76, 2}, {2, 72, 1}},
                           {{0, 74, 1}, {1, 77, 1}, {2, 76, 1}}, {{0, 79, 3}}};
    static const Phrase a2{{{0, 72, 1}, {1, 77, 1}, {2, 81, 1}}, {{0, 79, 2}, {2, 77, 1}},
                           {{0, 74, 1}, {1, 77, 1}, {2, 82, 1}}, {{0, 81, 3}},
                           {{0, 81, 1}, {1, 82, 1}, {2, 84, 1}}, {{0, 86, 2}, {2, 84, 1}},
                           {{0, 82, 1}, {1, 81, 1}, {2, 79, 1}}, {{0, 77, 3}}};
    static const Phrase b1{{{0, 74, 1.5}, {1.5, 72, 0.5}, {2, 70, 1}}, {{0, 72, 2}, {2, 67, 1}},
                           {{0, 69, 1}, {1, 72, 1}, {2, 76, 1}},       {{0, 74, 3}},
                           {{0, 70, 1}, {1, 74, 1}, {2, 77, 1}},       {{0, 76, 1}, {1, 74, 1}, {2, 72, 1}},
                           {{0, 77, 1.5}, {1.5, 76, 0.5}, {2, 74, 1}}, {{0, 72, 2}, {2, 70, 1}}};
    const std::vector<std::vector<double>> a{{41, 57, 60, 65}, {38, 57, 62, 65}, {46, 58, 62, 65}, {36, 55, 60, 64},
                                             {41, 57, 60, 65}, {45, 57, 60, 64}, {43, 58, 62, 65}, {36, 58, 60, 64}};
    std::vector<std::vector<double>> aHome = a;
    // Brings the dominant chord forward by one bar, so that section two can come to rest on F. The
    // change is made to a copy, because the last section needs the open ending of the first.
    aHome[6] = {36, 58, 60, 64};  // C7, then home to F
    aHome[7] = {41, 57, 60, 65};
    const std::vector<std::vector<double>> bChords{{46, 58, 62, 65}, {36, 55, 60, 64}, {45, 57, 60, 64},
                                                   {38, 57, 62, 65}, {43, 58, 62, 67}, {36, 55, 60, 64},
                                                   {41, 57, 60, 65}, {36, 58, 60, 64}};
    // 96 beats a minute make 0.625 s each. Four sections of eight bars of three beats are 96
    // beats, exactly the 60 s of the recipe.
    const double beat = 60.0 / 96.0;
    auto marimba = [](Buffer& b, double t, double f, double amp, double len) { Marimba(b, t, f, amp, std::min(0.9, len)); };
    // Doubling the frequency plays the bell an octave above the written notes.
    auto bell = [](Buffer& b, double t, double f, double amp, double len) { Bell(b, t, f * 2.0, amp, std::min(1.5, len + 0.3)); };
    // AddPluck takes the duration before the amplitude, the other way round from a voice, so the
    // two are swapped here. The cap of 1.2 s also keeps long notes from blurring into the next
    // bar.
    auto pluck = [](Buffer& b, double t, double f, double amp, double len) { b.AddPluck(t, f, std::min(1.2, len + 0.2), amp, 0.996); };
    // The glass sounds an octave higher at 30 percent of the level, so it brightens the marimba
    // without being heard as a second tune.
    auto doubled = [](Buffer& b, double t, double f, double amp, double len) {
        Marimba(b, t, f, amp, std::min(0.9, len));
        Glass(b, t, f * 2.0, amp * 0.3, 0.5);
    };
    // The last section goes back to the plain chords, not aHome: its final C7 has to lead into the
    // F of the first bar when the loop turns over.
    const std::vector<Section> sections{{a, &a1, marimba, 0.2},
                                        {aHome, &a2, bell, 0.1},
                                        {bChords, &b1, pluck, 0.22},
                                        {a, &a1, doubled, 0.2}};
    PlaySections(b_, beat, 3, sections, [&](Buffer& b, double t0, int bar, int section, const std::vector<double>& c) {
        Pad(b, t0, 3 * beat, {c[1], c[2], c[3]}, section == 2 ? 0.018 : 0.013);
        // One note per bar. In the fourth and eighth bar of a section it is raised by a fifth: on
        // the fourth chord, 36 becomes 43.
        Bass(b, t0, beat * 0.95, c[0] + (bar % 4 == 3 ? 7 : 0), 0.32);
        // Beats two and three carry the chord, the bass having taken beat one. The notes start 12,
        // 24 and 36 ms after the beat, which makes it a strum rather than a block.
        for (int k = 1; k <= 2; ++k)
            for (size_t n = 1; n < c.size(); ++n) b.AddPluck(t0 + k * beat + n * 0.012, Midi(c[n]), 0.45, 0.075, 0.994);
        // a light brush on two and three once the tune is known
        if (section >= 1)
            for (int k = 1; k <= 2; ++k) Hat(b, t0 + k * beat, 0.025);
    });
}

// Lobby, second bed: a music box in G, 96 bpm, three sections of eight bars (60 s): A, a B in
// C with longer notes, and A again with a new close on D, which turns back to G.
void MusicBox(Buffer& b_) {
    // Back to four beats in a bar. The melody lies high, around MIDI 78 to 91, and leaves the
    // octave below to the broken chords.
    static const Phrase a1{{{0, 79, 1}, {1, 83, 1}, {2, 86, 2}}, {{0, 88, 1}, {1, 86, 1}, {2, 83, 2}},
                           {{0, 84, 1}, {1, 83, 1}, {2, 81, 1}, {3, 79, 1}}, {{0, 81, 3}, {3, 78, 1}},
                           {{0, 79, 1}, {1, 83, 1}, {2, 86, 1}, {3, 91, 1}}, {{0, 90, 2}, {2, 86, 2}},
                           {{0, 88, 1}, {1, 84, 1}, {2, 81, 1}, {3, 84, 1}}, {{0, 83, 2}, {2, 81, 2}}};
    static const Phrase b1{{{0, 76, 1.5}, {1.5, 79, 0.5}, {2, 84, 2}}, {{0, 81, 1.5}, {1.5, 78, 0.5}, {2, 74, 2}},
                           {{0, 78, 1}, {1, 81, 1}, {2, 86, 2}},       {{0, 83, 4}},
                           {{0, 81, 1}, {1, 84, 1}, {2, 88, 1}, {3, 86, 1}}, {{0, 84, 1}, {1, 81, 1}, {2, 78, 2}},
                           {{0, 79, 2}, {2, 83, 1}, {3, 86, 1}},       {{0, 84, 2}, {2, 81, 2}}};
    // Takes the first phrase whole and replaces its last two bars, so a later change to bars 0 to
    // 5 of a1 carries over to the closing section too.
    Phrase a2 = a1;
    a2[6] = {{0, 88, 1}, {1, 84, 1}, {2, 81, 2}};
    a2[7] = {{0, 78, 2}, {2, 74, 2}};
    // Initialised from a2 on the first call and kept. a2 comes out the same on each call, so later
    // calls would not change it.
    static const Phrase close = a2;
    const std::vector<std::vector<double>> a{{43, 59, 62, 67}, {40, 59, 64, 67}, {36, 60, 64, 67}, {38, 57, 62, 66},
                                             {43, 59, 62, 67}, {35, 59, 62, 66}, {36, 60, 64, 67}, {38, 57, 62, 66}};
    // The last chord holds 60, the seventh of D, which leads back to the G of the closing section.
    const std::vector<std::vector<double>> bChords{{36, 60, 64, 67}, {38, 57, 62, 66}, {35, 59, 62, 66},
                                                   {40, 59, 64, 67}, {45, 60, 64, 69}, {38, 57, 62, 66},
                                                   {43, 59, 62, 67}, {38, 57, 60, 66}};
    const double beat = 60.0 / 96.0;
    // Both instruments ring well past the written note, up to 1.6 and 1.4 s, like a box with no
    // dampers.
    auto bell = [](Buffer& b, double t, double f, double amp, double len) { Bell(b, t, f, amp, std::min(1.6, len + 0.5)); };
    auto glass = [](Buffer& b, double t, double f, double amp, double len) { Glass(b, t, f, amp, std::min(1.4, len + 0.4)); };
    const std::vector<Section> sections{{a, &a1, bell, 0.15}, {bChords, &b1, glass, 0.16}, {a, &close, bell, 0.15}};
    // The bar number is not used, so the backing is alike in each bar of a section.
    PlaySections(b_, beat, 4, sections, [&](Buffer& b, double t0, int, int section, const std::vector<double>& c) {
        Pad(b, t0, 4 * beat, {c[1], c[2], c[3]}, 0.014);
        Bass(b, t0, beat * 1.9, c[0], 0.28);
        // The second half of the bar moves to the fifth above the root, softer. Each note lasts
        // 1.9 of its 2 beats, which leaves a small gap between them.
        Bass(b, t0 + 2 * beat, beat * 1.9, c[0] + 7, 0.2);
        // the box's comb: the chord broken in eighths an octave up
        const int pattern[8] = {1, 2, 3, 2, 1, 2, 3, 2};
        // Eighths on the beat are the louder ones, which keeps the pulse clear with almost no
        // drums.
        for (int i = 0; i < 8; ++i)
            Glass(b, t0 + i * beat / 2, Midi(c[static_cast<size_t>(pattern[i])] + 12), i % 2 ? 0.04 : 0.055, 0.4);
        // Hats on beats two and four, in the middle section only.
        if (section == 1)
            for (int k = 1; k < 4; k += 2) Hat(b, t0 + k * beat, 0.022);
    });
}

struct MusicRecipe {
    // Must equal bars × beats × seconds per beat of the song. Shorter, and the last bars would
    // wrap over the first; longer, and the loop would pause before it turns.
    double seconds;
    std::function<void(Buffer&)> draw;
};

std::map<std::string, MusicRecipe, std::less<>> MusicRecipes() {
    std::map<std::string, MusicRecipe, std::less<>> r;

    // Two bars of a plain arpeggio at 120 bpm: a test bed for the music player.
    r["bgm_sample"] = {4.0, [](Buffer& b) {
                           // Two chords, each holding for a bar of 2 s, make up the 4 s of the
                           // clip.
                           const std::vector<Bar> bars{{{48, 55, 60, 64}}, {{43, 50, 55, 59}}};
                           for (size_t bar = 0; bar < bars.size(); ++bar) {
                               const double t0 = bar * 2.0;
                               const auto& c = bars[bar].chord;
                               Bass(b, t0, 1.9, c[0], 0.35);
                               const int pattern[] = {1, 2, 3, 2, 1, 2, 3, 2};
                               // Plucks come every 0.25 s and ring for 0.6. The last starts at
                               // 3.75 s, so its final 0.35 s wraps round into the first bar.
                               for (int i = 0; i < 8; ++i)
                                   b.AddPluck(t0 + i * 0.25, Midi(c[pattern[i]] + 12), 0.6, 0.3);
                           }
                       }};

    // The three beds players live with are composed pieces of 60 s and more: 32 (or 24) bars in
    // A A' B A'' form, each section with its own melody and instrument over a chord progression
    // whose last bar leads back into the first, so the loop turns over without a seam.
    r["pt_bgm_ingame_normal"] = {64.0, [](Buffer& b) { InGameSong(b); }};
    // 32 bars × 3 beats × 0.625 s.
    r["pt_bgm_lobby_normal"] = {60.0, [](Buffer& b) { LobbyWaltz(b); }};
    // 24 bars × 4 beats × 0.625 s.
    r["st_lobby_bgm"] = {60.0, [](Buffer& b) { MusicBox(b); }};
    return r;
}

// ============================================================================================
// [Output]
// ============================================================================================

// Effects are brought to one loudness: the loudest 50 ms of each clip reach the same RMS, unless
// that would push its peak past the ceiling (sharp clicks stop at the ceiling, a little softer).
constexpr double kEffectLoudness = 0.22;
// Both the default for a recipe and an upper bound that Finish applies again, so a recipe can
// lower its own ceiling but not raise it above this.
constexpr double kEffectCeiling = 0.95;

double LoudestWindowRms(const std::vector<double>& s_) {
    // 1102 samples at 22050 Hz, since the division drops the half.
    const size_t window = kRate / 20;
    double best = 0.0, sum = 0.0;
    for (size_t i = 0; i < s_.size(); ++i) {
        sum += s_[i] * s_[i];
        // Keeps a running sum of squares: the newest sample enters and the one that left the
        // window goes out, so the clip is read once rather than once per window position.
        if (i >= window) sum -= s_[i - window] * s_[i - window];
        best = std::max(best, sum);
    }
    // A clip shorter than the window is averaged over its own length, and an empty one divides by
    // 1. The lower bound of zero keeps the root defined whatever rounding the subtractions leave.
    return std::sqrt(std::max(best, 0.0) / static_cast<double>(std::min(window, std::max<size_t>(s_.size(), 1))));
}

// Music is scaled to a fixed peak; an effect to the common loudness (peak_ < 0).
std::vector<int16_t> Finish(Buffer& b_, double peak_, double ceiling_ = kEffectCeiling) {
    // Works on the clip itself, not on a copy: the samples are shifted and, for a one-shot, faded
    // in place. Call it once, after drawing is complete. The clip needs at least one sample,
    // because the mean divides by its size.
    auto& s = b_.Samples();
    double mean = 0.0;
    for (double v : s) mean += v;
    mean /= static_cast<double>(s.size());
    double maxAbs = 0.0;
    for (double& v : s) {
        // Removes any constant offset, which would use up headroom unheard. The peak is measured
        // on the shifted value, as that is what gets scaled.
        v -= mean;
        maxAbs = std::max(maxAbs, std::abs(v));
    }
    // Scales so that the highest sample lands on peak_. A silent clip gets a gain of 0 and stays
    // silent instead of dividing by zero.
    double gain = maxAbs > 0.0 ? peak_ / maxAbs : 0.0;
    if (peak_ < 0.0 && maxAbs > 0.0) {
        const double rms = LoudestWindowRms(s);
        // The smaller gain wins. With an RMS of 0.11 and a peak of 0.5, loudness asks for 0.22 /
        // 0.11 = 2 and the common ceiling allows 0.95 / 0.5 = 1.9, so 1.9 is used; under
        // kLookCeiling it would be 1.7. The fade below can only lower samples, so the ceiling
        // still holds afterwards.
        gain = std::min(rms > 0.0 ? kEffectLoudness / rms : 0.0, std::min(kEffectCeiling, ceiling_) / maxAbs);
    }
    // Loops are left out: fading their ends would put a dip at the seam, where the wrapped tails
    // are meant to carry over.
    if (!b_.IsLoop()) {
        // a short fade at both ends, so a one-shot never starts or stops with a click
        const size_t fade = std::min<size_t>(s.size() / 4, kRate / 200);
        // The end fades over up to 110 samples, about 5 ms, and for very short clips over a
        // quarter of their length. The start gets 12 samples, about half a millisecond, so that
        // attacks stay sharp. Both ends reach exactly zero, also where taking off the mean had
        // moved silence away from it.
        for (size_t i = 0; i < fade; ++i) {
            const double k = static_cast<double>(i) / static_cast<double>(fade);
            s[s.size() - 1 - i] *= k;
            if (i < 12) s[i] *= static_cast<double>(i) / 12.0;
        }
    }
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Guards the conversion below, since a value outside the range would not fit 16 bits.
        // Scaling by 32767 keeps both signs alike: -1.0 becomes -32767, and -32768 never occurs.
        const double v = std::clamp(s[i] * gain, -1.0, 1.0);
        out[i] = static_cast<int16_t>(std::lround(v * 32767.0));
    }
    return out;
}

// Writes the lowest byte first whatever the machine's own byte order, as WAV requires. For 22050,
// which is 0x5622, four bytes come out as 22 56 00 00.
void PutLe(std::ofstream& f_, uint32_t value_, int bytes_) {
    for (int i = 0; i < bytes_; ++i) f_.put(static_cast<char>((value_ >> (8 * i)) & 0xFF));
}

// Replaces any existing file at the path. The folder must already exist, which Run sees to before
// the first clip.
bool WriteWav(const std::filesystem::path& path_, const std::vector<int16_t>& samples_) {
    std::ofstream f(path_, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    // Two bytes per sample with one channel. The WAV size fields hold 32 bits, hence the cast.
    const uint32_t dataBytes = static_cast<uint32_t>(samples_.size() * 2);
    f.write("RIFF", 4);
    // Counts all that follows this field: 4 bytes for "WAVE", 24 for the format chunk with its
    // header, 8 for the data header, then the samples.
    PutLe(f, 36 + dataBytes, 4);
    f.write("WAVE", 4);
    f.write("fmt ", 4);
    PutLe(f, 16, 4);         // size of the format block
    PutLe(f, 1, 2);          // PCM
    PutLe(f, 1, 2);          // mono
    PutLe(f, kRate, 4);      // sample rate
    PutLe(f, kRate * 2, 4);  // bytes per second
    PutLe(f, 2, 2);          // bytes per frame
    PutLe(f, 16, 2);         // bits per sample
    f.write("data", 4);
    PutLe(f, dataBytes, 4);
    for (int16_t v : samples_) PutLe(f, static_cast<uint16_t>(v), 2);
    // A failed write leaves its mark on the stream, so one look at the end covers all the writes
    // above.
    return static_cast<bool>(f);
}

// Goes through the registry, not the recipe tables, so a recipe under a name that is not
// registered is never written. A failure is reported and counted and the run goes on, which lets
// one run list all the missing recipes. Any failure makes the result 1.
int Run(const std::filesystem::path& out_) {
    namespace fs = std::filesystem;
    const auto effects = EffectRecipes();
    const auto music = MusicRecipes();
    int failures = 0;
    std::error_code ec;
    // The error code keeps this from throwing and is not looked at: if a folder could not be made,
    // the clips in it fail to open and are reported one by one.
    fs::create_directories(out_ / SoundRegistry::Folder(SoundRegistry::E_Kind::BGM), ec);
    fs::create_directories(out_ / SoundRegistry::Folder(SoundRegistry::E_Kind::EFFECT), ec);

    for (std::string_view name : SoundRegistry::kMusicNames) {
        const auto it = music.find(name);
        if (it == music.end()) {
            // A string_view need not end in a zero byte, so its length is passed along with the
            // pointer.
            std::fprintf(stderr, "no recipe for music \"%.*s\"\n", static_cast<int>(name.size()),
                         name.data());
            ++failures;
            continue;
        }
        // Looping, so late tails wrap to the start. Each clip has a buffer and noise of its own,
        // and so does not depend on which clips were made before it.
        Buffer b(it->second.seconds, true, HashName(name));
        it->second.draw(b);
        const fs::path path = out_ / SoundRegistry::ClipPath(SoundRegistry::E_Kind::BGM, name);
        // A positive peak selects the fixed-peak scaling, so the beds share one peak level
        // whatever their density.
        if (!WriteWav(path, Finish(b, 0.55))) {
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
            ++failures;
        }
    }
    for (std::string_view name : SoundRegistry::kEffectNames) {
        const auto it = effects.find(name);
        if (it == effects.end()) {
            std::fprintf(stderr, "no recipe for effect \"%.*s\"\n", static_cast<int>(name.size()),
                         name.data());
            ++failures;
            continue;
        }
        // Not looping: sound past the clip's end is dropped, and Finish fades both ends.
        Buffer b(it->second.seconds, false, HashName(name));
        it->second.draw(b);
        const fs::path path = out_ / SoundRegistry::ClipPath(SoundRegistry::E_Kind::EFFECT, name);
        // The negative peak asks for the common loudness, with the recipe's own ceiling as the
        // limit.
        if (!WriteWav(path, Finish(b, -1.0, it->second.ceiling))) {
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
            ++failures;
        }
    }
    std::printf("wrote %zu music and %zu effect clips to %s\n", SoundRegistry::kMusicNames.size(),
                SoundRegistry::kEffectNames.size(), out_.string().c_str());
    return failures == 0 ? 0 : 1;
}

}  // namespace Quorvane::SoundGen

int main(int argc, char** argv) {
    // Exactly one argument is expected. A wrong count exits with 2, apart from the 1 that Run
    // returns when a clip fails, so a build script can tell them apart.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder, normally data/sound>\n", argv[0]);
        return 2;
    }
    return Quorvane::SoundGen::Run(argv[1]);
}
