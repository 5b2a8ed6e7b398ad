/*
 * Feeds sound commands to OpenAL through a ring with one writer and one reader. Submit stores a
 * command and moves head; Drain hands the waiting commands to Apply and moves tail. On the desktop
 * Drain runs on a thread of its own, asleep on wake between commands; on the web Pump runs it on
 * the caller's thread. Open has to succeed before a command can reach a source, and its outcome
 * travels back through the failed and playing flags, which Pump turns into a single log line.
 */
#include "engine/audio/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "core/Log.h"

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace tf {

namespace {
// head and tail count up without being reduced; only the slot index is taken modulo kRing. A power
// of two keeps the slots in sequence when the 32-bit counters wrap to 0.
constexpr uint32_t kRing = 256;      // commands in flight
constexpr int kOneShotSources = 16;  // one-shots sounding at once
}  // namespace

struct OpenAlAudioDevice::Impl {
  // --- written by the game thread, read by the player ---
  std::array<AudioCommand, kRing> ring{};
  std::atomic<uint32_t> head{0};  // next slot the game writes
  std::atomic<uint32_t> tail{0};  // next slot the player reads
  std::atomic<uint32_t> wake{0};  // bumped for every command and to stop
  std::atomic<bool> stop{false};
  // --- written by the player, read by the game thread once it is set ---
  std::atomic<bool> failed{false};
  std::string failure;  // set before failed
  std::atomic<bool> playing{false};
  std::string deviceName;  // set before playing
  bool reported = false;

  // --- the player's own ---
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::array<ALuint, kEffectCount> buffers{};
  std::array<ALuint, kOneShotSources> oneShots{};
  std::array<ALuint, kLoopVoices> loops{};
  int nextOneShot = 0;
  bool ready = false;
  // The last loop command of each voice that came before the device was ready.
  std::array<AudioCommand, kLoopVoices> pendingLoops = [] {
    // A default of StopLoop marks a voice nobody asked for, so Open starts only the voices whose
    // last early command was a StartLoop.
    std::array<AudioCommand, kLoopVoices> none{};
    for (AudioCommand& c : none)
      c.op = AudioCommand::Op::StopLoop;
    return none;
  }();
#ifndef __EMSCRIPTEN__
  std::thread player;
#else
  bool opened = false;
#endif

  void Fail(std::string why) {
    // The text is written before the release store, so a thread that sees failed with an acquire
    // load can read it without a lock.
    failure = std::move(why);
    failed.store(true, std::memory_order_release);
  }

  bool Open() {
    device = alcOpenDevice(nullptr);
    if (!device) {
      Fail("no audio device could be opened");
      return false;
    }
    context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
      Fail("the audio device refused a context");
      return false;
    }
    alGenBuffers(kEffectCount, buffers.data());
    alGenSources(kOneShotSources, oneShots.data());
    alGenSources(kLoopVoices, loops.data());
    if (alGetError() != AL_NO_ERROR) {
      Fail("the audio device gave no buffers or sources");
      return false;
    }
    // Buffers are filled in enum order, which lets Apply use the effect's value as the index.
    for (int e = 0; e < kEffectCount; ++e) {
      const std::vector<int16_t> pcm = Synthesise(static_cast<Effect>(e));
      alBufferData(buffers[static_cast<size_t>(e)], AL_FORMAT_MONO16, pcm.data(),
                   static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), kSampleRate);
    }
    for (ALuint s : loops)
      alSourcei(s, AL_LOOPING, AL_TRUE);
    ready = alGetError() == AL_NO_ERROR;
    if (!ready) {
      Fail("the audio device refused the synthesised effects");
      return false;
    }
    // Runs once ready is set and the buffers are filled. These commands are older than any still
    // in the ring, so starting them here, before the next Drain, keeps the order in which they
    // were asked for.
    for (const AudioCommand& c : pendingLoops)
      if (c.op == AudioCommand::Op::StartLoop) Apply(c);
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    deviceName = name ? name : "the default device";
    playing.store(true, std::memory_order_release);
    return true;
  }

  void Close() {
    // Teardown runs backwards: sources go before the buffers, since OpenAL refuses to delete a
    // buffer still attached to a source, and the context is released before it is destroyed and
    // the device closed. Null checks let this follow an Open that failed halfway or never ran.
    if (context) {
      if (ready) {
        alSourceStopv(kOneShotSources, oneShots.data());
        alSourceStopv(kLoopVoices, loops.data());
        alDeleteSources(kOneShotSources, oneShots.data());
        alDeleteSources(kLoopVoices, loops.data());
        alDeleteBuffers(kEffectCount, buffers.data());
      }
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
  }

  // A free one-shot source, or the one started longest ago.
  ALuint OneShotSource() {
    // The search begins just after the source given out last. With nextOneShot at 14 and sources
    // 14 and 15 still playing, i reaches 2, source 0 is returned and nextOneShot becomes 1.
    for (int i = 0; i < kOneShotSources; ++i) {
      const ALuint s = oneShots[static_cast<size_t>((nextOneShot + i) % kOneShotSources)];
      ALint state = AL_STOPPED;
      alGetSourcei(s, AL_SOURCE_STATE, &state);
      if (state != AL_PLAYING) {
        nextOneShot = (nextOneShot + i + 1) % kOneShotSources;
        return s;
      }
    }
    const ALuint s = oneShots[static_cast<size_t>(nextOneShot)];
    nextOneShot = (nextOneShot + 1) % kOneShotSources;
    // All sources are busy, so this one is cut off; OpenAL does not let the buffer of a playing
    // source be changed.
    alSourceStop(s);
    return s;
  }

  void Apply(const AudioCommand& c) {
    const auto buffer = static_cast<ALint>(buffers[static_cast<size_t>(c.effect)]);
    switch (c.op) {
      case AudioCommand::Op::Play: {
        const ALuint s = OneShotSource();
        alSourcei(s, AL_BUFFER, buffer);
        alSourcef(s, AL_GAIN, c.gain);
        alSourcef(s, AL_PITCH, c.pitch);
        alSourcePlay(s);
        break;
      }
      case AudioCommand::Op::StartLoop: {
        if (c.voice >= kLoopVoices) break;
        const ALuint s = loops[c.voice];
        // A voice holds one loop at a time: starting another replaces it, and the source must be
        // stopped before it takes a new buffer.
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, buffer);
        alSourcef(s, AL_GAIN, c.gain);
        alSourcef(s, AL_PITCH, c.pitch);
        alSourcePlay(s);
        break;
      }
      case AudioCommand::Op::StopLoop:
        if (c.voice < kLoopVoices) alSourceStop(loops[c.voice]);
        break;
    }
  }

  void Drain() {
    uint32_t t = tail.load(std::memory_order_relaxed);
    // Pairs with the release store in Submit: the commands in the slots before h are fully written
    // once h is seen.
    const uint32_t h = head.load(std::memory_order_acquire);
    for (; t != h; ++t) {
      const AudioCommand& c = ring[t % kRing];
      if (ready) {
        Apply(c);
      } else if (c.op != AudioCommand::Op::Play && c.voice < kLoopVoices) {
        pendingLoops[c.voice] = c;  // the music asked for before the page's first gesture
      }
    }
    // Moved only after the commands have been used, because Submit may overwrite a slot as soon as
    // tail has passed it.
    tail.store(t, std::memory_order_release);
  }

#ifndef __EMSCRIPTEN__
  void Play() {
    // When Open fails the thread ends here; the ring then fills up and Submit drops what follows.
    if (!Open()) return;
    while (!stop.load(std::memory_order_acquire)) {
      // wake is read before draining. A command that arrives after Drain has looked at head
      // changes wake, so the wait below returns at once instead of sleeping through it.
      const uint32_t seen = wake.load(std::memory_order_acquire);
      Drain();
      if (stop.load(std::memory_order_acquire)) break;
      wake.wait(seen, std::memory_order_acquire);
    }
  }
#endif
};

OpenAlAudioDevice::OpenAlAudioDevice() : impl_(std::make_unique<Impl>()) {
#ifndef __EMSCRIPTEN__
  impl_->player = std::thread([impl = impl_.get()] { impl->Play(); });
#endif
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
#ifndef __EMSCRIPTEN__
  // stop is set before wake is bumped, so the player finds it set when it wakes. The join then
  // guarantees that nothing else is using OpenAL when Close runs.
  impl_->stop.store(true, std::memory_order_release);
  impl_->wake.fetch_add(1, std::memory_order_release);
  impl_->wake.notify_one();
  if (impl_->player.joinable()) impl_->player.join();
  Pump();  // a run too short to have said how its sound went says it now
#endif
  impl_->Close();
}

void OpenAlAudioDevice::Submit(const AudioCommand& command) {
  Impl& d = *impl_;
  // A relaxed load is enough because only the submitting thread writes head; two threads
  // submitting at once would break this.
  const uint32_t h = d.head.load(std::memory_order_relaxed);
  // Unsigned subtraction gives the fill level even across a wrap: head 5 and tail 4294967295 make
  // 6 commands in flight.
  if (h - d.tail.load(std::memory_order_acquire) >= kRing) return;  // full: dropped
  d.ring[h % kRing] = command;
  d.head.store(h + 1, std::memory_order_release);
#ifndef __EMSCRIPTEN__
  d.wake.fetch_add(1, std::memory_order_release);
  d.wake.notify_one();
#endif
}

void OpenAlAudioDevice::Pump() {
  Impl& d = *impl_;
#ifdef __EMSCRIPTEN__
  d.Drain();  // before the first gesture, commands are dropped
#endif
  if (d.reported) return;
  if (d.failed.load(std::memory_order_acquire)) {
    d.reported = true;
    Log::Warning("Sound: {0}; the game plays on silently", d.failure);
  } else if (d.playing.load(std::memory_order_acquire)) {
    d.reported = true;
    Log::Info("Sound: playing through {0}", d.deviceName);
  }
}

void OpenAlAudioDevice::Resume() {
#ifdef __EMSCRIPTEN__
  Impl& d = *impl_;
  if (d.opened) return;
  // Set before the attempt, so a device that failed to open is not tried again on each later
  // gesture.
  d.opened = true;
  d.Open();
#endif
}

}  // namespace tf
