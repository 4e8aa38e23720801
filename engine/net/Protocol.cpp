/*
 * Turns client and server messages into byte frames and back. A frame is one type byte followed by
 * the message's fields, little-endian and without tags, so each Put must write exactly the
 * sequence its Get reads. Encode picks the Put overload through the variant; decoding maps the
 * type byte back to a variant index, runs the matching Get on a Reader and requires the frame to
 * be used up. Limits are enforced when reading, while the Writer expects its caller to have kept
 * them. ChannelOf and IsCleanText complete the rules for messages and texts.
 */
#include "engine/net/Protocol.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace engine::net {

namespace {

// Type byte = variant index + base.
constexpr uint8_t kClientBase = 1;
// Index 2 becomes byte 3 for a client message and 103 for a server message. Reordering the
// alternatives of either variant changes the wire format, so both ends must agree on the order.
constexpr uint8_t kServerBase = 101;

// Appends fields to a growing buffer and checks no limits.
class Writer {
public:
    std::vector<uint8_t> bytes;

    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) {
        // Low byte first: 0x1234 goes out as 34 12, whatever the byte order of the machine.
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    // Sends the float's bit pattern, so the value arrives exactly; the Reader refuses NaN and
    // infinities.
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    void Vec(const Vector3& v) {
        F32(v.x);
        F32(v.y);
        F32(v.z);
    }
    void Quat(const Quaternion& q) {
        F32(q.x);
        F32(q.y);
        F32(q.z);
        F32(q.w);
    }
    // Texts carry a one-byte length: every text field is capped below 256.
    void Text(std::string_view s) {
        U8(static_cast<uint8_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    void Blob(const std::vector<uint8_t>& b) {
        // The length has two bytes, so the caller must keep b at 65535 bytes or fewer.
        U16(static_cast<uint16_t>(b.size()));
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
};

// Reads fields from a borrowed span, which must outlive the Reader. The first failure is final:
// ok_ stays false and later reads return false without moving on, so calls can be chained with &&
// and checked once.
class Reader {
public:
    Reader(std::span<const uint8_t> data, std::string* error) : data_(data), error_(error) {}

    bool Fail(std::string_view why) {
        // Only the first reason is kept, since later failures merely follow from it. It returns
        // false so callers can return its result directly.
        if (ok_ && error_) *error_ = std::string(why);
        ok_ = false;
        return false;
    }
    bool ok() const { return ok_; }
    bool Need(size_t n) {
        if (!ok_) return false;
        // pos_ never passes the end, so the subtraction cannot wrap around. Comparing pos_ + n
        // with the size instead could overflow for a huge n.
        if (data_.size() - pos_ < n) return Fail("frame ends early");
        return true;
    }
    bool U8(uint8_t& v) {
        if (!Need(1)) return false;
        v = data_[pos_++];
        return true;
    }
    bool Bool(bool& v) {
        uint8_t b = 0;
        if (!U8(b)) return false;
        // Strict, so a flag has just one encoding for each value and a misaligned read is more
        // likely to be noticed.
        if (b > 1) return Fail("flag is neither 0 nor 1");
        v = b == 1;
        return true;
    }
    bool U16(uint16_t& v) {
        if (!Need(2)) return false;
        v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    bool I16(int16_t& v) {
        uint16_t u = 0;
        if (!U16(u)) return false;
        // Restores the sign from the two's complement pattern: FF FF reads as 65535 and becomes
        // -1.
        v = static_cast<int16_t>(u);
        return true;
    }
    bool U32(uint32_t& v) {
        if (!Need(4)) return false;
        v = 0;
        // Each byte is widened before the shift; as a plain int, a high byte shifted by 24 would
        // run into the sign bit.
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return true;
    }
    bool I32(int32_t& v) {
        uint32_t u = 0;
        if (!U32(u)) return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool U64(uint64_t& v) {
        if (!Need(8)) return false;
        v = 0;
        // The 64-bit cast is essential here, as shifts go up to 56, beyond the width of an int.
        for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(data_[pos_ + i]) << (8 * i);
        pos_ += 8;
        return true;
    }
    bool F32(float& v) {
        uint32_t u = 0;
        if (!U32(u)) return false;
        v = std::bit_cast<float>(u);
        // Keeps NaN and infinity out of positions, rotations and stream items, where they would
        // spread through later arithmetic.
        if (!std::isfinite(v)) return Fail("number is not finite");
        return true;
    }
    // && evaluates left to right, which fixes the order x, y, z to match the Writer. A failure may
    // leave earlier components already set.
    bool Vec(Vector3& v) { return F32(v.x) && F32(v.y) && F32(v.z); }
    bool Quat(Quaternion& q) { return F32(q.x) && F32(q.y) && F32(q.z) && F32(q.w); }
    // The cap counts bytes, not characters. Length, emptiness and remaining data are checked
    // before anything is copied, the content afterwards.
    bool Text(std::string& s, size_t cap, bool allowEmpty) {
        uint8_t n = 0;
        if (!U8(n)) return false;
        if (n > cap) return Fail("text too long");
        if (n == 0 && !allowEmpty) return Fail("empty name");
        if (!Need(n)) return false;
        s.assign(reinterpret_cast<const char*>(data_.data() + pos_), n);
        pos_ += n;
        if (!IsCleanText(s)) return Fail("text is not clean UTF-8");
        return true;
    }
    bool Blob(std::vector<uint8_t>& b, size_t cap) {
        uint16_t n = 0;
        if (!U16(n)) return false;
        if (n > cap) return Fail("byte array too long");
        // Must precede the copy, since n comes from the frame and may claim more bytes than are
        // left.
        if (!Need(n)) return false;
        b.assign(data_.begin() + pos_, data_.begin() + pos_ + n);
        pos_ += n;
        return true;
    }
    // Reads a one-byte element count and checks it against the cap before a caller sizes a
    // container by it; what names the element in the error.
    bool Count(size_t& n, size_t cap, std::string_view what) {
        uint8_t c = 0;
        if (!U8(c)) return false;
        if (c > cap) return Fail(std::string(what) + " count over the limit");
        n = c;
        return true;
    }
    bool End() {
        if (!ok_) return false;
        // Leftover bytes mean the two ends disagree about the layout, so the frame is refused even
        // though each field was readable.
        if (pos_ != data_.size()) return Fail("trailing bytes after the message");
        return true;
    }

private:
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    std::string* error_;
    bool ok_ = true;
};

// ---- arguments and items ----

enum : uint8_t { kArgNone = 0, kArgBytes = 1, kArgBool = 2, kArgByte = 3 };
// Values run on from 1 to 7 (kItemRotation) and go on the wire, so new kinds belong at the end. 0
// is not a valid item kind, unlike kArgNone above.
enum : uint8_t { kItemBytes = 1, kItemBool, kItemByte, kItemInt, kItemFloat, kItemVector, kItemRotation };

// Writes a kind byte, then the value if there is one. An empty argument is the single byte 0, and
// true is 2 followed by 1.
void WriteArg(Writer& w, const RpcArg& arg) {
    if (auto* b = std::get_if<std::vector<uint8_t>>(&arg)) {
        w.U8(kArgBytes);
        w.Blob(*b);
    } else if (auto* f = std::get_if<bool>(&arg)) {
        w.U8(kArgBool);
        w.U8(*f ? 1 : 0);
    } else if (auto* y = std::get_if<uint8_t>(&arg)) {
        w.U8(kArgByte);
        w.U8(*y);
    } else {
        w.U8(kArgNone);
    }
}

// arg is assigned only once its value has been read in full, so a failure leaves it as it was.
bool ReadArg(Reader& r, RpcArg& arg) {
    uint8_t kind = 0;
    if (!r.U8(kind)) return false;
    switch (kind) {
    case kArgNone:
        arg = std::monostate{};
        return true;
    case kArgBytes: {
        std::vector<uint8_t> b;
        if (!r.Blob(b, kMaxByteArray)) return false;
        arg = std::move(b);
        return true;
    }
    case kArgBool: {
        bool v = false;
        if (!r.Bool(v)) return false;
        arg = v;
        return true;
    }
    case kArgByte: {
        uint8_t v = 0;
        if (!r.U8(v)) return false;
        arg = v;
        return true;
    }
    default:
        // The size of an unknown kind cannot be known, so it cannot be skipped and the whole frame
        // fails.
        return r.Fail("unknown argument kind");
    }
}

void WriteItems(Writer& w, const std::vector<StreamItem>& items) {
    // The count takes one byte, so the caller must keep the list within kMaxStreamItems or the
    // reader will refuse it.
    w.U8(static_cast<uint8_t>(items.size()));
    for (const auto& item : items) {
        // The exact type picks the kind byte, which keeps bool, uint8_t and int32_t apart on the
        // wire: a list holding just true is written as 1, 2, 1.
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
                    w.U8(kItemBytes);
                    w.Blob(v);
                } else if constexpr (std::is_same_v<T, bool>) {
                    w.U8(kItemBool);
                    w.U8(v ? 1 : 0);
                } else if constexpr (std::is_same_v<T, uint8_t>) {
                    w.U8(kItemByte);
                    w.U8(v);
                } else if constexpr (std::is_same_v<T, int32_t>) {
                    w.U8(kItemInt);
                    w.U32(static_cast<uint32_t>(v));
                } else if constexpr (std::is_same_v<T, float>) {
                    w.U8(kItemFloat);
                    w.F32(v);
                } else if constexpr (std::is_same_v<T, Vector3>) {
                    w.U8(kItemVector);
                    w.Vec(v);
                } else {
                    // Last branch, taken for Quaternion. A new item type needs its own branch
                    // above, and a matching case in ReadItems.
                    w.U8(kItemRotation);
                    w.Quat(v);
                }
            },
            item);
    }
}

// Appends to items, which is empty in the fresh message that DecodeAt passes down. After a failure
// part of the list may be filled, but that message is then discarded.
bool ReadItems(Reader& r, std::vector<StreamItem>& items) {
    size_t n = 0;
    if (!r.Count(n, kMaxStreamItems, "stream item")) return false;
    items.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        uint8_t kind = 0;
        if (!r.U8(kind)) return false;
        switch (kind) {
        case kItemBytes: {
            std::vector<uint8_t> b;
            if (!r.Blob(b, kMaxByteArray)) return false;
            items.emplace_back(std::move(b));
            break;
        }
        case kItemBool: {
            bool v = false;
            if (!r.Bool(v)) return false;
            // v has the alternative's exact type, so the variant holds a bool and not a number;
            // the same goes for the other cases.
            items.emplace_back(v);
            break;
        }
        case kItemByte: {
            uint8_t v = 0;
            if (!r.U8(v)) return false;
            items.emplace_back(v);
            break;
        }
        case kItemInt: {
            int32_t v = 0;
            if (!r.I32(v)) return false;
            items.emplace_back(v);
            break;
        }
        case kItemFloat: {
            float v = 0;
            if (!r.F32(v)) return false;
            items.emplace_back(v);
            break;
        }
        case kItemVector: {
            Vector3 v;
            if (!r.Vec(v)) return false;
            items.emplace_back(v);
            break;
        }
        case kItemRotation: {
            Quaternion q;
            if (!r.Quat(q)) return false;
            items.emplace_back(q);
            break;
        }
        default:
            return r.Fail("unknown stream item kind");
        }
    }
    return true;
}

void WriteViews(Writer& w, const std::vector<uint32_t>& views) {
    w.U8(static_cast<uint8_t>(views.size()));
    for (uint32_t v : views) w.U32(v);
}

bool ReadViews(Reader& r, std::vector<uint32_t>& views) {
    size_t n = 0;
    if (!r.Count(n, kMaxViewsPerObject, "view")) return false;
    // An empty list can be written but not read back, so senders must supply at least one view.
    if (n == 0) return r.Fail("an object needs at least one view");
    views.resize(n);
    for (auto& v : views)
        if (!r.U32(v)) return false;
    return true;
}

// Unlike a view list, this one may be empty, so a change can consist of additions or removals
// alone.
bool ReadGroups(Reader& r, std::vector<uint8_t>& groups) {
    size_t n = 0;
    if (!r.Count(n, kMaxGroupsPerChange, "group")) return false;
    groups.resize(n);
    for (auto& g : groups)
        if (!r.U8(g)) return false;
    return true;
}

void WriteGroups(Writer& w, const std::vector<uint8_t>& groups) {
    w.U8(static_cast<uint8_t>(groups.size()));
    for (uint8_t g : groups) w.U8(g);
}

// ---- client messages ----

void Put(Writer& w, const Hello& m) {
    // Fields follow each other with no names or tags. Adding, dropping or swapping one here needs
    // the same change in Get.
    w.U16(m.protocol);
    w.Text(m.gameVersion);
    w.Text(m.moderatorKey);
}
void Put(Writer& w, const JoinLobby& m) { w.Text(m.lobby); }
void Put(Writer&, const LeaveLobby&) {}
// Carries both the room's name and its lobby. The lobby may be empty on arrival, the room may not.
void Put(Writer& w, const JoinRoom& m) {
    w.Text(m.room);
    w.Text(m.lobby);
    w.U8(m.create ? 1 : 0);
    w.U16(m.maxPlayers);
    w.U8(m.flags);
}
void Put(Writer& w, const LeaveRoom& m) { w.U8(m.becomeInactive ? 1 : 0); }
void Put(Writer& w, const SetRoomFlags& m) { w.U8(m.flags); }
// Sends the view numbers chosen by the sender along with the template and its placement;
// Instantiated repeats these fields behind an owner.
void Put(Writer& w, const InstantiateRequest& m) {
    w.Text(m.templateName);
    w.U8(m.group);
    w.Vec(m.position);
    w.Quat(m.rotation);
    WriteViews(w, m.views);
}
void Put(Writer& w, const DestroyRequest& m) { w.U32(m.view); }
void Put(Writer& w, const RpcRequest& m) {
    w.U32(m.view);
    // The target's numeric value is the wire value, and the reader accepts only 0 and 1.
    w.U8(static_cast<uint8_t>(m.target));
    w.Text(m.method);
    WriteArg(w, m.arg);
}
void Put(Writer& w, const StreamRequest& m) {
    w.U32(m.view);
    w.U16(m.sequence);
    WriteItems(w, m.items);
}
void Put(Writer& w, const ChangeGroups& m) {
    // Removals go first. Both lists have the same form, so swapping them on one side alone would
    // still decode, with the meanings reversed.
    WriteGroups(w, m.remove);
    WriteGroups(w, m.add);
}
void Put(Writer& w, const RequestOwnership& m) { w.U32(m.view); }
void Put(Writer& w, const TransferOwnership& m) {
    w.U32(m.view);
    w.U16(m.actor);
}
void Put(Writer& w, const JoinVoice& m) { w.U64(m.token); }
void Put(Writer& w, const VoiceListen& m) { w.U8(m.group); }
void Put(Writer& w, const VoiceSend& m) {
    w.U8(m.group);
    w.U16(m.sequence);
    w.Blob(m.payload);
}

// Both texts may be empty: a client without a moderator key still sends the key's length byte, as
// 0.
bool Get(Reader& r, Hello& m) {
    return r.U16(m.protocol) && r.Text(m.gameVersion, kMaxVersionBytes, true) &&
           r.Text(m.moderatorKey, kMaxModeratorKeyBytes, true);
}
bool Get(Reader& r, JoinLobby& m) { return r.Text(m.lobby, kMaxNameBytes, true); }
bool Get(Reader&, LeaveLobby&) { return true; }
bool Get(Reader& r, JoinRoom& m) {
    if (!r.Text(m.room, kMaxNameBytes, false) || !r.Text(m.lobby, kMaxNameBytes, true) || !r.Bool(m.create) ||
        !r.U16(m.maxPlayers) || !r.U8(m.flags))
        return false;
    // Any bit outside the two known flags fails the frame instead of being ignored.
    if (m.flags & ~(kRoomVisible | kRoomOpen)) return r.Fail("unknown room flags");
    return true;
}
bool Get(Reader& r, LeaveRoom& m) { return r.Bool(m.becomeInactive); }
bool Get(Reader& r, SetRoomFlags& m) {
    if (!r.U8(m.flags)) return false;
    if (m.flags & ~(kRoomVisible | kRoomOpen)) return r.Fail("unknown room flags");
    return true;
}
bool Get(Reader& r, InstantiateRequest& m) {
    return r.Text(m.templateName, kMaxNameBytes, false) && r.U8(m.group) && r.Vec(m.position) && r.Quat(m.rotation) &&
           ReadViews(r, m.views);
}
bool Get(Reader& r, DestroyRequest& m) { return r.U32(m.view); }
bool Get(Reader& r, RpcRequest& m) {
    uint8_t target = 0;
    if (!r.U32(m.view) || !r.U8(target)) return false;
    // Checked before the cast, so m.target holds only a known target.
    if (target > 1) return r.Fail("unknown call target");
    m.target = static_cast<RpcTarget>(target);
    return r.Text(m.method, kMaxNameBytes, false) && ReadArg(r, m.arg);
}
bool Get(Reader& r, StreamRequest& m) { return r.U32(m.view) && r.U16(m.sequence) && ReadItems(r, m.items); }
bool Get(Reader& r, ChangeGroups& m) { return ReadGroups(r, m.remove) && ReadGroups(r, m.add); }
bool Get(Reader& r, RequestOwnership& m) { return r.U32(m.view); }
bool Get(Reader& r, TransferOwnership& m) { return r.U32(m.view) && r.U16(m.actor); }
bool Get(Reader& r, JoinVoice& m) { return r.U64(m.token); }
bool Get(Reader& r, VoiceListen& m) { return r.U8(m.group); }
// The payload has its own cap, kMaxVoicePayload, separate from the kMaxByteArray used for
// arguments and stream items.
bool Get(Reader& r, VoiceSend& m) { return r.U8(m.group) && r.U16(m.sequence) && r.Blob(m.payload, kMaxVoicePayload); }
void Put(Writer& w, const SetRoomScene& m) { w.Text(m.scene); }
// The scene name must not be empty, so this message cannot be used to clear a scene.
bool Get(Reader& r, SetRoomScene& m) { return r.Text(m.scene, kMaxNameBytes, false); }

// ---- server messages ----

void Put(Writer& w, const Welcome& m) { w.U16(m.protocol); }
void Put(Writer& w, const Refused& m) { w.Text(m.reason); }
void Put(Writer& w, const JoinedLobby& m) { w.Text(m.lobby); }
void Put(Writer&, const LeftLobby&) {}
// Uses a two-byte count, unlike the one-byte lists above. The sender must stay within kMaxRoomList
// and the frame size limit, as neither is checked here.
void Put(Writer& w, const RoomList& m) {
    w.U16(static_cast<uint16_t>(m.rooms.size()));
    for (const auto& e : m.rooms) {
        w.Text(e.name);
        w.U16(e.playerCount);
        w.U16(e.maxPlayers);
        w.U8(e.flags);
    }
}
// The fixed fields come first and the actor list last, with its count just before it.
void Put(Writer& w, const Joined& m) {
    w.Text(m.room);
    w.Text(m.lobby);
    w.U16(m.maxPlayers);
    w.U8(m.flags);
    w.U16(m.actor);
    w.U16(m.master);
    w.U64(m.voiceToken);
    w.U16(static_cast<uint16_t>(m.actors.size()));
    for (uint16_t a : m.actors) w.U16(a);
}
void Put(Writer& w, const JoinFailed& m) {
    // The signed code travels as its 16-bit pattern and is read back with I16, so -1 goes out as
    // FF FF and returns as -1.
    w.U16(static_cast<uint16_t>(m.code));
    w.Text(m.message);
}
void Put(Writer&, const Left&) {}
void Put(Writer& w, const PlayerEntered& m) { w.U16(m.actor); }
void Put(Writer& w, const PlayerLeft& m) { w.U16(m.actor); }
void Put(Writer& w, const MasterChanged& m) { w.U16(m.actor); }
void Put(Writer& w, const RoomFlags& m) { w.U8(m.flags); }
void Put(Writer& w, const Instantiated& m) {
    w.U16(m.owner);
    w.Text(m.templateName);
    w.U8(m.group);
    w.Vec(m.position);
    w.Quat(m.rotation);
    WriteViews(w, m.views);
}
void Put(Writer& w, const Destroyed& m) { w.U32(m.view); }
// Adds the sender and the moderator flag, which RpcRequest does not have; a client therefore has
// no field in which to claim either. The target is not passed on.
void Put(Writer& w, const RpcCall& m) {
    w.U16(m.sender);
    w.U32(m.view);
    w.Text(m.method);
    WriteArg(w, m.arg);
    w.U8(m.senderIsModerator ? 1 : 0);
}
// The same layout as StreamRequest with the sender in front.
void Put(Writer& w, const StreamData& m) {
    w.U16(m.sender);
    w.U32(m.view);
    w.U16(m.sequence);
    WriteItems(w, m.items);
}
void Put(Writer& w, const OwnershipRequested& m) {
    w.U32(m.view);
    w.U16(m.requester);
}
void Put(Writer& w, const OwnerChanged& m) {
    w.U32(m.view);
    w.U16(m.owner);
}
void Put(Writer& w, const VoiceJoined& m) { w.U16(m.actor); }
void Put(Writer& w, const VoiceData& m) {
    w.U16(m.speaker);
    w.U8(m.group);
    w.U16(m.sequence);
    w.Blob(m.payload);
}

void Put(Writer& w, const RoomScene& m) { w.Text(m.scene); }

bool Get(Reader& r, Welcome& m) { return r.U16(m.protocol); }
// 255 is the most a one-byte length can express, so this cap refuses nothing; the text must still
// be clean UTF-8.
bool Get(Reader& r, Refused& m) { return r.Text(m.reason, 255, true); }
bool Get(Reader& r, JoinedLobby& m) { return r.Text(m.lobby, kMaxNameBytes, true); }
bool Get(Reader&, LeftLobby&) { return true; }
bool Get(Reader& r, RoomList& m) {
    uint16_t n = 0;
    if (!r.U16(n)) return false;
    // Tested before the resize, so a short frame cannot claim 65535 rooms and have them allocated.
    if (n > kMaxRoomList) return r.Fail("room list too long");
    m.rooms.resize(n);
    for (auto& e : m.rooms)
        if (!r.Text(e.name, kMaxNameBytes, false) || !r.U16(e.playerCount) || !r.U16(e.maxPlayers) || !r.U8(e.flags))
            return false;
    return true;
}
bool Get(Reader& r, Joined& m) {
    uint16_t n = 0;
    if (!r.Text(m.room, kMaxNameBytes, false) || !r.Text(m.lobby, kMaxNameBytes, true) || !r.U16(m.maxPlayers) ||
        !r.U8(m.flags) || !r.U16(m.actor) || !r.U16(m.master) || !r.U64(m.voiceToken) || !r.U16(n))
        return false;
    // The same order as in RoomList: limit first, allocation second. An empty actor list is
    // accepted.
    if (n > kMaxActors) return r.Fail("too many actors");
    m.actors.resize(n);
    for (auto& a : m.actors)
        if (!r.U16(a)) return false;
    return true;
}
bool Get(Reader& r, JoinFailed& m) { return r.I16(m.code) && r.Text(m.message, 255, true); }
bool Get(Reader&, Left&) { return true; }
bool Get(Reader& r, PlayerEntered& m) { return r.U16(m.actor); }
bool Get(Reader& r, PlayerLeft& m) { return r.U16(m.actor); }
bool Get(Reader& r, MasterChanged& m) { return r.U16(m.actor); }
// Flags from the server are taken as they come, whereas SetRoomFlags and JoinRoom refuse unknown
// bits.
bool Get(Reader& r, RoomFlags& m) { return r.U8(m.flags); }
bool Get(Reader& r, Instantiated& m) {
    return r.U16(m.owner) && r.Text(m.templateName, kMaxNameBytes, false) && r.U8(m.group) && r.Vec(m.position) &&
           r.Quat(m.rotation) && ReadViews(r, m.views);
}
bool Get(Reader& r, Destroyed& m) { return r.U32(m.view); }
bool Get(Reader& r, RpcCall& m) {
    return r.U16(m.sender) && r.U32(m.view) && r.Text(m.method, kMaxNameBytes, false) && ReadArg(r, m.arg) &&
           r.Bool(m.senderIsModerator);
}
bool Get(Reader& r, StreamData& m) {
    return r.U16(m.sender) && r.U32(m.view) && r.U16(m.sequence) && ReadItems(r, m.items);
}
bool Get(Reader& r, OwnershipRequested& m) { return r.U32(m.view) && r.U16(m.requester); }
bool Get(Reader& r, OwnerChanged& m) { return r.U32(m.view) && r.U16(m.owner); }
bool Get(Reader& r, VoiceJoined& m) { return r.U16(m.actor); }
bool Get(Reader& r, VoiceData& m) {
    return r.U16(m.speaker) && r.U8(m.group) && r.U16(m.sequence) && r.Blob(m.payload, kMaxVoicePayload);
}
bool Get(Reader& r, RoomScene& m) { return r.Text(m.scene, kMaxNameBytes, false); }

// Turns the runtime index into a compile-time type by trying I = 0, 1, 2 and so on until it
// matches; index 2 is found at the third step. Every alternative needs a Get overload, or this
// does not compile.
template <class Variant, size_t I = 0>
bool DecodeAt(size_t index, Reader& r, Variant& out) {
    if constexpr (I < std::variant_size_v<Variant>) {
        if (index == I) {
            std::variant_alternative_t<I, Variant> m{};
            // End runs only after a successful Get, and out is set only if both pass, so a partly
            // read message does not escape.
            if (!Get(r, m) || !r.End()) return false;
            out = std::move(m);
            return true;
        }
        return DecodeAt<Variant, I + 1>(index, r, out);
    } else {
        // Ends the recursion past the last alternative. Decode checks the range first, so its
        // calls do not get this far.
        return r.Fail("unknown message type");
    }
}

// Checks size, then type, then content. An empty frame fails at the type byte with "frame ends
// early". *error is written only on failure, so a caller should go by the returned optional.
template <class Variant>
std::optional<Variant> Decode(std::span<const uint8_t> frame, uint8_t base, std::string* error) {
    Reader r(frame, error);
    if (frame.size() > kMaxPacketBytes) {
        r.Fail("frame over the size limit");
        return std::nullopt;
    }
    uint8_t type = 0;
    if (!r.U8(type)) return std::nullopt;
    // The first test must come before the subtraction: type 5 with base 101 would give -96, which
    // as a size_t is a huge number. Type 103 with base 101 gives index 2.
    if (type < base || static_cast<size_t>(type - base) >= std::variant_size_v<Variant>) {
        r.Fail("unknown message type");
        return std::nullopt;
    }
    Variant out;
    if (!DecodeAt(static_cast<size_t>(type - base), r, out)) return std::nullopt;
    return out;
}

// The variant's index gives the type byte and std::visit picks the Put overload for the active
// type. The frame size is not checked here; kMaxPacketBytes applies when the frame is decoded.
template <class Variant>
std::vector<uint8_t> EncodeWith(const Variant& message, uint8_t base) {
    Writer w;
    w.U8(static_cast<uint8_t>(base + message.index()));
    std::visit([&](const auto& m) { Put(w, m); }, message);
    // A member of a local object is not moved implicitly on return, so without std::move the
    // buffer would be copied.
    return std::move(w.bytes);
}

} // namespace

std::vector<uint8_t> Encode(const ClientMessage& message) { return EncodeWith(message, kClientBase); }
std::vector<uint8_t> Encode(const ServerMessage& message) { return EncodeWith(message, kServerBase); }

// Accepts only client types: each direction has its own base, so the caller must know which side
// sent the frame.
std::optional<ClientMessage> DecodeClientMessage(std::span<const uint8_t> frame, std::string* error) {
    return Decode<ClientMessage>(frame, kClientBase, error);
}

std::optional<ServerMessage> DecodeServerMessage(std::span<const uint8_t> frame, std::string* error) {
    return Decode<ServerMessage>(frame, kServerBase, error);
}

// Stream and voice frames may be lost, and they are the client messages that carry a sequence
// number. Everything else changes state and goes on the reliable channel.
Channel ChannelOf(const ClientMessage& message) {
    return std::holds_alternative<StreamRequest>(message) || std::holds_alternative<VoiceSend>(message)
               ? Channel::Unreliable
               : Channel::Reliable;
}

// Mirrors the client side, so stream and voice data stay unreliable in both directions.
Channel ChannelOf(const ServerMessage& message) {
    return std::holds_alternative<StreamData>(message) || std::holds_alternative<VoiceData>(message)
               ? Channel::Unreliable
               : Channel::Reliable;
}

// Accepts well-formed UTF-8 without ASCII control characters; an empty text passes. Each round
// decodes one code point: C3 A9 has one extra byte and starts with cp = 3, then (3 << 6) | 0x29
// gives 0xE9, which is valid.
bool IsCleanText(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            // Refuses tabs, line breaks, zero bytes and DEL, so a text stays on one line when
            // shown or logged.
            if (c < 0x20 || c == 0x7F) return false;
            ++i;
            continue;
        }
        int extra = 0;
        uint32_t cp = 0;
        // The high bits of the lead byte tell how many bytes follow, and the mask keeps its
        // payload bits: five, four or three of them.
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            // A continuation byte with no lead before it, or a byte from 0xF8 up, which starts no
            // valid sequence.
            return false;
        }
        // The last continuation byte would lie past the end. A lone C3 of size 1 gives 0 + 1 >= 1
        // and is refused before the loop reads on.
        if (i + extra >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + k]);
            // Each following byte must have the form 10xxxxxx and adds six bits to cp.
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        // Skips the lead byte and its continuation bytes together, so i is back at the start of a
        // character.
        i += extra + 1;
    }
    return true;
}

} // namespace engine::net
