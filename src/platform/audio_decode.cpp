/*
 * Decodes Ogg Vorbis held in memory and encodes float samples as Ogg Vorbis through libvorbis.
 * VorbisStream::open keeps the shared byte block in its Impl and gives libvorbisfile read, seek
 * and tell callbacks over a MemorySource cursor into it; read then pulls float frames piece by
 * piece. decodeVorbis drives read in 4096-frame pieces, turns each sample into 16 bits and gives
 * up past ten minutes. encodeVorbis feeds 1024-frame chunks through libvorbis analysis and appends
 * each finished Ogg page to one vector.
 */
#include "platform/audio_decode.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace platform {

// The encoded bytes a stream reads through kMemoryCallbacks. Outside the anonymous namespace: it is
// a field of VorbisStream::Impl.
struct MemorySource {
  // Points into the vector that VorbisStream::Impl keeps alive; pos never passes size, since
  // memRead stops at the end and memSeek rejects targets beyond it.
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t pos = 0;
};

namespace {

constexpr int kMaxChannels = 8;
constexpr std::int64_t kMaxDecodedSeconds = 600;
// Consecutive holes (damaged pages) skipped before a stream is taken as ended.
constexpr int kMaxHoles = 64;

// Copies only whole items: with size 4, nmemb 5 and 10 bytes left it copies 2 items (8 bytes) and
// leaves 2 bytes; 0 at the end tells libvorbisfile the data is exhausted.
std::size_t memRead(void* ptr, std::size_t size, std::size_t nmemb, void* source) {
  auto* m = static_cast<MemorySource*>(source);
  if (size == 0 || nmemb == 0) return 0;
  std::size_t items = std::min(nmemb, (m->size - m->pos) / size);
  std::memcpy(ptr, m->data + m->pos, items * size);
  m->pos += items * size;
  return items;
}

int memSeek(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<MemorySource*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(m->pos);
  else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(m->size);
  else if (whence != SEEK_SET) return -1;
  ogg_int64_t target = base + offset;
  // A target before the start or past the end fails and leaves pos as it was; on a 100-byte block,
  // SEEK_END with -10 lands on 90.
  if (target < 0 || target > static_cast<ogg_int64_t>(m->size)) return -1;
  m->pos = static_cast<std::size_t>(target);
  return 0;
}

long memTell(void* source) { return static_cast<long>(static_cast<MemorySource*>(source)->pos); }

// No close function, since the bytes belong to the shared vector; the seek function makes the
// stream seekable, which ov_pcm_total and ov_pcm_seek need.
const ov_callbacks kMemoryCallbacks = {memRead, memSeek, nullptr, memTell};

}  // namespace

struct VorbisStream::Impl {
  std::shared_ptr<const std::vector<std::uint8_t>> data;
  MemorySource source;
  OggVorbis_File file{};
  bool opened = false;
  int channels = 0;

  ~Impl() {
    if (opened) ov_clear(&file);
  }
};

std::unique_ptr<VorbisStream> VorbisStream::open(std::shared_ptr<const std::vector<std::uint8_t>> data) {
  if (!data || data->empty()) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->data = std::move(data);
  // Set after the move so the cursor points into the Impl's own vector; the Impl is on the heap,
  // so the &impl->source libvorbisfile keeps stays valid when impl moves into the stream.
  impl->source = MemorySource{impl->data->data(), impl->data->size(), 0};
  if (ov_open_callbacks(&impl->source, &impl->file, nullptr, 0, kMemoryCallbacks) != 0) return nullptr;
  impl->opened = true;
  vorbis_info* info = ov_info(&impl->file, -1);
  // Rejected here with opened already set, so destroying the Impl still runs ov_clear.
  if (!info || info->channels < 1 || info->channels > kMaxChannels || info->rate < 1000 || info->rate > 384000) {
    return nullptr;
  }
  std::unique_ptr<VorbisStream> s(new VorbisStream());
  s->channels_ = info->channels;
  s->sampleRate_ = static_cast<int>(info->rate);
  ogg_int64_t total = ov_pcm_total(&impl->file, -1);
  // A negative ov_pcm_total is a failure code and becomes -1, unknown length.
  s->totalFrames_ = total >= 0 ? total : -1;
  impl->channels = info->channels;
  s->impl_ = std::move(impl);
  return s;
}

VorbisStream::~VorbisStream() = default;

long VorbisStream::read(float* out, long frames) {
  long written = 0;
  int holes = 0;
  while (written < frames) {
    float** pcm = nullptr;
    int link = 0;
    int want = static_cast<int>(std::min<long>(frames - written, 4096));
    long got = ov_read_float(&impl_->file, &pcm, want, &link);
    if (got == OV_HOLE) {
      // Holes add no frames; more than kMaxHoles in a row end the read with what was written so
      // far.
      if (++holes > kMaxHoles) break;
      continue;
    }
    // 0 is the end of the stream, another negative code damage it cannot pass; both return the
    // frames written.
    if (got <= 0) break;
    holes = 0;
    // A chained stream may change its channel count; map extra channels onto the last one.
    vorbis_info* info = ov_info(&impl_->file, link);
    int inChannels = info ? std::clamp(info->channels, 1, kMaxChannels) : channels_;
    for (long i = 0; i < got; ++i) {
      float* frame = out + (written + i) * channels_;
      // Input channels past channels_ are not read; a mono link in a stereo stream puts its
      // channel 0 into both outputs.
      for (int c = 0; c < channels_; ++c) frame[c] = pcm[std::min(c, inChannels - 1)][i];
    }
    written += got;
  }
  return written;
}

bool VorbisStream::rewind() { return ov_pcm_seek(&impl_->file, 0) == 0; }

std::optional<DecodedAudio> decodeVorbis(std::span<const std::uint8_t> data) {
  // The span is copied into a shared vector because the stream keeps its data alive itself.
  auto block = std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end());
  auto stream = VorbisStream::open(std::move(block));
  if (!stream) return std::nullopt;
  DecodedAudio out;
  out.channels = stream->channels();
  out.sampleRate = stream->sampleRate();
  const std::int64_t maxFrames = kMaxDecodedSeconds * out.sampleRate;
  // The limit is 600 s of frames, 13,230,000 at 22050 Hz; a known length over it fails before
  // decoding, and an unknown one is checked again as frames accumulate.
  if (stream->totalFrames() > maxFrames) return std::nullopt;
  if (stream->totalFrames() > 0) out.samples.reserve(static_cast<std::size_t>(stream->totalFrames() * out.channels));
  std::vector<float> buffer(4096 * static_cast<std::size_t>(out.channels));
  std::int64_t frames = 0;
  for (;;) {
    long got = stream->read(buffer.data(), 4096);
    if (got <= 0) break;
    frames += got;
    if (frames > maxFrames) return std::nullopt;
    for (long i = 0; i < got * out.channels; ++i) {
      // Clamped, scaled by 32767 and rounded: 0.5 gives 16384 and -1 gives -32767, so -32768 never
      // appears.
      float v = std::clamp(buffer[i], -1.0f, 1.0f);
      out.samples.push_back(static_cast<std::int16_t>(std::lrint(v * 32767.0f)));
    }
  }
  // Headers with no audio after them give nothing rather than an empty sound.
  if (out.samples.empty()) return std::nullopt;
  return out;
}

std::vector<std::uint8_t> encodeVorbis(std::span<const float> interleaved, int channels, int sampleRate,
                                       float quality) {
  std::vector<std::uint8_t> out;
  if (channels < 1 || channels > kMaxChannels || sampleRate < 1000) return out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, sampleRate, quality) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // A fixed serial number keeps the output the same for the same input.
  ogg_stream_init(&os, 0x51480001);

  auto writePage = [&](const ogg_page& og) {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  };

  ogg_packet header, comments, codebooks;
  // The three header packets are flushed onto pages of their own before any audio, since Ogg
  // Vorbis audio must begin on a fresh page.
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page og;
  while (ogg_stream_flush(&os, &og) != 0) writePage(og);

  // A trailing partial frame is dropped: 7 floats in 2 channels give 3 frames.
  const std::size_t frames = interleaved.size() / channels;
  std::size_t done = 0;
  bool eos = false;
  while (!eos) {
    const std::size_t chunk = std::min<std::size_t>(1024, frames - done);
    if (chunk == 0) {
      // Writing 0 frames tells libvorbis the input has ended, so its last packet carries end of
      // stream.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
      for (std::size_t i = 0; i < chunk; ++i) {
        for (int c = 0; c < channels; ++c) buffer[c][i] = interleaved[(done + i) * channels + c];
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
      done += chunk;
    }
    // Each block ready for analysis becomes packets and each full page is appended; the page
    // flagged end of stream ends the outer loop.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og) != 0) {
          writePage(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    // After the end of input, if pageout gave no end-of-stream page, the packets left are flushed
    // onto final pages and the loop stops.
    if (chunk == 0 && !eos) {
      while (ogg_stream_flush(&os, &og) != 0) writePage(og);
      eos = true;
    }
  }

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace platform
