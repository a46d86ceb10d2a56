// The simulated registry: keys named ignoring case (kept as first written), typed values,
// open and create semantics of the Windows registry, denied access inherited by subkeys.
#include <algorithm>
#include <cstring>

#include "text/AnsiText.h"
#include "platform/sim/SimFiles.h"
#include "platform/sim/SimMachine.h"

namespace platform::sim {

namespace {

// The code a write throws when its key was deleted after the handle was opened.
enum : uint32_t { ERR_KEY_DELETED = 1018 };

// An empty name is the key's default value, which the dump prints as (default).
struct Value {
    std::string name;
    RegType type = RegType::None;
    std::string data;  // raw bytes; text without its terminating zero
};

// A parent owns its children through shared pointers, while the way back up is a plain pointer. An
// open handle shares ownership of its node, so the node outlives its removal from the tree.
struct Node {
    std::string name;
    Node* parent = nullptr;  // null for a root and for a deleted key
    std::vector<std::shared_ptr<Node>> children;
    std::vector<Value> values;  // in the order written, as the system enumerates them
    bool denyRead = false, denyWrite = false, deleted = false;

    std::shared_ptr<Node> Child(const std::string& childName) const {
        std::string upper = AnsiUpperCase(childName);
        for (const auto& child : children)
            if (AnsiUpperCase(child->name) == upper) return child;
        return nullptr;
    }
    // Doesn't look for an existing key of that name, so callers must have tried Child first, or
    // the tree would hold two keys that differ at most in case.
    std::shared_ptr<Node> AddChild(const std::string& childName) {
        auto child = std::make_shared<Node>();
        child->name = childName;
        child->parent = this;
        // Subkeys are kept sorted ignoring case, as the system lists them.
        auto at = std::find_if(children.begin(), children.end(), [&](const auto& c) {
            return AnsiUpperCase(c->name) > AnsiUpperCase(childName);
        });
        children.insert(at, child);
        return child;
    }
    // The pointer goes into the values vector and holds only until a value is added or erased.
    Value* Find(const std::string& valueName) {
        std::string upper = AnsiUpperCase(valueName);
        for (auto& value : values)
            if (AnsiUpperCase(value.name) == upper) return &value;
        return nullptr;
    }
    void Put(const std::string& valueName, RegType type, const std::string& data) {
        if (Value* value = Find(valueName)) {
            // The name and position stay as first written: putting "PATH" over "Path" leaves one
            // value, still called "Path", with the new type and data.
            value->type = type;
            value->data = data;
        } else {
            values.push_back({valueName, type, data});
        }
    }
    // Denied access is inherited, as an access control list is by the keys below it.
    bool ReadDenied() const { return denyRead || (parent && parent->ReadDenied()); }
    // The walk up to the root happens on every call, so changing a flag on an ancestor counts at
    // the next check without touching the keys below.
    bool WriteDenied() const { return denyWrite || (parent && parent->WriteDenied()); }
};

// The names of a key path below a root; false when the system refuses the path.
bool SplitKeyPath(const std::string& path, std::vector<std::string>& names) {
    std::string rest = path;
    // One leading backslash is tolerated, a second one makes the path invalid. In that case names
    // is left as the caller passed it.
    if (!rest.empty() && rest[0] == '\\') rest.erase(0, 1);
    if (!rest.empty() && rest[0] == '\\') return false;  // the system's "bad path name"
    names.clear();
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find('\\', start);
        if (end == std::string::npos) end = rest.size();
        // Empty parts are dropped, so doubled inner and trailing backslashes do no harm:
        // "Software\\X\" gives Software and X. An empty path gives no names and so means the root
        // itself.
        if (end > start) names.push_back(rest.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

const char* RootName(RootKey root) {
    switch (root) {
    case RootKey::ClassesRoot: return "HKCR";
    case RootKey::CurrentUser: return "HKCU";
    case RootKey::LocalMachine: return "HKLM";
    }
    return "?";
}

const char* TypeName(RegType type) {
    switch (type) {
    case RegType::None: return "REG_NONE";
    case RegType::String: return "REG_SZ";
    case RegType::ExpandString: return "REG_EXPAND_SZ";
    case RegType::DWord: return "REG_DWORD";
    case RegType::Binary: return "REG_BINARY";
    case RegType::MultiString: return "REG_MULTI_SZ";
    case RegType::Other: return "REG_OTHER";
    }
    return "?";
}

std::string Hex(const std::string& data) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (char c : data) {
        // Where char is signed, bytes from 0x80 up would otherwise give a negative index into
        // digits.
        auto b = static_cast<unsigned char>(c);
        if (!out.empty()) out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string DumpValue(const Value& value) {
    std::string line = std::string(TypeName(value.type)) + " ";
    switch (value.type) {
    case RegType::String:
    case RegType::ExpandString:
        return line + "\"" + value.data + "\"";
    case RegType::DWord:
        // Set accepts data of any length for any type, so a DWORD that isn't four bytes long is
        // shown as hex instead of being read past its end.
        if (value.data.size() == 4) {
            uint32_t number = 0;
            std::memcpy(&number, value.data.data(), 4);  // stored little-endian, as on Windows
            return line + std::to_string(number);
        }
        return line + Hex(value.data);
    // Items are separated by zeros and an empty item ends the list: the bytes a, 0, b, 0, 0 print
    // as "a" "b". A last item without its zero is still shown.
    case RegType::MultiString: {
        std::string items;
        size_t start = 0;
        while (start < value.data.size()) {
            size_t end = value.data.find('\0', start);
            if (end == std::string::npos) end = value.data.size();
            if (end == start) break;
            items += (items.empty() ? "\"" : " \"") + value.data.substr(start, end - start) + "\"";
            start = end + 1;
        }
        return line + items;
    }
    default:
        return line + Hex(value.data);
    }
}

// Prints the key, then its values, then its subkeys depth first. The roots are dumped without a
// line of their own, so an empty root adds nothing.
void DumpNode(const Node& node, const std::string& path, bool withKeyLine, std::string& out) {
    if (withKeyLine) out += path + "\n";
    // Sorting pointers leaves the node's own order alone, which ValueNames reports. The children
    // need no sorting because AddChild inserts them in order.
    std::vector<const Value*> sorted;
    for (const auto& value : node.values) sorted.push_back(&value);
    std::sort(sorted.begin(), sorted.end(), [](const Value* a, const Value* b) {
        return AnsiUpperCase(a->name) < AnsiUpperCase(b->name);
    });
    for (const Value* value : sorted)
        out += path + "\\" + (value->name.empty() ? "(default)" : value->name) + " = " +
               DumpValue(*value) + "\n";
    for (const auto& child : node.children) DumpNode(*child, path + "\\" + child->name, true, out);
}

// An open handle on a key. Once DeleteKey has removed the key, ValueType and ReadString act as if
// the value were missing, while writes throw.
class SimRegKey : public IRegKey {
public:
    SimRegKey(std::shared_ptr<Node> node, bool writable) : node_(std::move(node)), writable_(writable) {}

    RegType ValueType(const std::string& name) override {
        const Value* value = node_->deleted ? nullptr : node_->Find(name);
        return value ? value->type : RegType::None;
    }
    // A missing value reads as empty text, but a value of another type throws; a DWORD is not
    // converted to text.
    std::string ReadString(const std::string& name) override {
        const Value* value = node_->deleted ? nullptr : node_->Find(name);
        if (!value) return "";
        if (value->type != RegType::String && value->type != RegType::ExpandString)
            throw PlatformError("Invalid data type for '" + name + "'");
        // Set can store text with a zero inside; reading stops there, so a, b, 0, c reads as "ab".
        // Without a zero the whole text is returned.
        return value->data.substr(0, value->data.find('\0'));
    }
    void WriteString(const std::string& name, const std::string& value) override {
        CheckWrite(name);
        // Put replaces the type too, so writing over a REG_EXPAND_SZ value turns it into REG_SZ.
        node_->Put(name, RegType::String, value);
    }
    void WriteDWord(const std::string& name, uint32_t value) override {
        CheckWrite(name);
        std::string data(4, '\0');
        std::memcpy(&data[0], &value, 4);
        node_->Put(name, RegType::DWord, data);
    }
    // Unlike the writes, this never throws for a read-only handle or a deleted key: both return
    // false, just like a value that isn't there.
    bool DeleteValue(const std::string& name) override {
        if (!writable_ || node_->deleted) return false;
        auto& values = node_->values;
        std::string upper = AnsiUpperCase(name);
        auto it = std::find_if(values.begin(), values.end(),
                               [&](const Value& v) { return AnsiUpperCase(v.name) == upper; });
        if (it == values.end()) return false;
        values.erase(it);
        return true;
    }
    std::vector<std::string> SubKeyNames() override {
        std::vector<std::string> names;
        for (const auto& child : node_->children) names.push_back(child->name);
        return names;
    }
    std::vector<std::string> ValueNames() override {
        std::vector<std::string> names;
        for (const auto& value : node_->values) names.push_back(value.name);
        return names;
    }

private:
    void CheckWrite(const std::string& name) {
        // Checked before the access right, so a read-only handle on a deleted key reports the
        // deletion and not denied access.
        if (node_->deleted)
            throw PlatformError("Failed to set data for '" + name + "'", ERR_KEY_DELETED);
        if (!writable_)
            throw PlatformError("Failed to set data for '" + name + "'", ERR_ACCESS_DENIED);
    }

    std::shared_ptr<Node> node_;
    // Settled when the key is opened: a later DenyWrite doesn't take the right away from this
    // handle.
    bool writable_;
};

}  // namespace

struct SimRegistry::Impl {
    // Indexed by the numeric value of RootKey, so its enumerators must stay within 0 to 2. The
    // roots have no parent, which is how DeleteKey recognises them.
    std::shared_ptr<Node> roots[3];

    Impl() {
        for (auto& root : roots) root = std::make_shared<Node>();
    }
    std::shared_ptr<Node>& Root(RootKey root) { return roots[static_cast<int>(root)]; }

    // The key at path, or null when it (or the path) does not exist.
    std::shared_ptr<Node> Find(RootKey root, const std::string& path) {
        std::vector<std::string> names;
        if (!SplitKeyPath(path, names)) return nullptr;
        // Denied access plays no part in this walk; OpenKey tests it on the key found, and
        // KeyExists can therefore see keys that don't open.
        std::shared_ptr<Node> node = Root(root);
        for (const auto& name : names) {
            node = node->Child(name);
            if (!node) return nullptr;
        }
        return node;
    }
    // Creates missing keys; with checked set, refuses below a key that denies writing.
    std::shared_ptr<Node> Create(RootKey root, const std::string& path, bool checked) {
        std::vector<std::string> names;
        if (!SplitKeyPath(path, names)) return nullptr;
        std::shared_ptr<Node> node = Root(root);
        for (const auto& name : names) {
            std::shared_ptr<Node> child = node->Child(name);
            if (!child) {
                // Only missing keys are refused; existing ones are walked through. A new key
                // carries no denial of its own, so a refusal can only come at the first missing
                // key, before anything was created: with writing denied on Software, creating
                // Software\A\B stops at A and leaves no A behind.
                if (checked && node->WriteDenied()) return nullptr;
                child = node->AddChild(name);
            }
            node = child;
        }
        return node;
    }
};

SimRegistry::SimRegistry() : impl_(std::make_unique<Impl>()) {}
SimRegistry::~SimRegistry() = default;

std::unique_ptr<IRegKey> SimRegistry::OpenKey(RootKey root, const std::string& path, KeyOpen how) {
    std::shared_ptr<Node> node = how == KeyOpen::CreateIfMissing ? impl_->Create(root, path, true)
                                                                  : impl_->Find(root, path);
    // Null stands for a bad path, a missing key, a refused creation and denied reading alike; the
    // caller can't tell them apart.
    if (!node || node->ReadDenied()) return nullptr;
    switch (how) {
    case KeyOpen::Existing:  // full access, else read access
        // The handle silently falls back to reading only; the caller learns of it when a write
        // throws ERR_ACCESS_DENIED or DeleteValue returns false.
        return std::make_unique<SimRegKey>(node, !node->WriteDenied());
    case KeyOpen::ReadOnly:
        return std::make_unique<SimRegKey>(node, false);
    case KeyOpen::CreateIfMissing:  // full access or nothing
        // Still needed after Create, which doesn't refuse a key that already exists.
        if (node->WriteDenied()) return nullptr;
        return std::make_unique<SimRegKey>(node, true);
    }
    return nullptr;
}

bool SimRegistry::KeyExists(RootKey root, const std::string& path) {
    return impl_->Find(root, path) != nullptr;
}

bool SimRegistry::DeleteKey(RootKey root, const std::string& path) {
    std::shared_ptr<Node> node = impl_->Find(root, path);
    // Refuses a root and a key that still has subkeys, so a tree must be deleted from the leaves
    // up.
    if (!node || !node->parent || !node->children.empty() || node->WriteDenied()) return false;
    auto& siblings = node->parent->children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), node));
    // Open handles may keep this node alive longer than its parent, so the pointer up is cut and
    // the flag tells them the key is gone. Creating the same path again makes a new node; old
    // handles stay on the deleted one.
    node->parent = nullptr;
    node->deleted = true;
    return true;
}

void SimRegistry::Set(RootKey root, const std::string& path, const std::string& name, RegType type,
                      const std::string& data) {
    // Unchecked creation: fixtures can fill keys below one that denies writing.
    std::shared_ptr<Node> node = impl_->Create(root, path, false);
    if (!node) throw PlatformError("bad key path: " + path);
    node->Put(name, type, data);
}

void SimRegistry::SetString(RootKey root, const std::string& path, const std::string& name,
                            const std::string& value) {
    Set(root, path, name, RegType::String, value);
}

void SimRegistry::SetDWord(RootKey root, const std::string& path, const std::string& name,
                           uint32_t value) {
    // The same four-byte layout as WriteDWord, which DumpValue expects.
    std::string data(4, '\0');
    std::memcpy(&data[0], &value, 4);
    Set(root, path, name, RegType::DWord, data);
}

// An existing key is left as it is, with its values.
void SimRegistry::CreateKey(RootKey root, const std::string& path) {
    if (!impl_->Create(root, path, false)) throw PlatformError("bad key path: " + path);
}

void SimRegistry::DenyRead(RootKey root, const std::string& path, bool deny) {
    std::shared_ptr<Node> node = impl_->Find(root, path);
    if (!node) throw PlatformError("no such key: " + path);
    // The key must exist first. Passing false clears only this key's own flag; a denial inherited
    // from a key above remains.
    node->denyRead = deny;
}

void SimRegistry::DenyWrite(RootKey root, const std::string& path, bool deny) {
    std::shared_ptr<Node> node = impl_->Find(root, path);
    if (!node) throw PlatformError("no such key: " + path);
    // Affects later opens and creations, not handles that are already open.
    node->denyWrite = deny;
}

std::string SimRegistry::Dump() const {
    std::string out;
    for (RootKey root : {RootKey::ClassesRoot, RootKey::CurrentUser, RootKey::LocalMachine})
        DumpNode(*impl_->Root(root), RootName(root), false, out);
    return out;
}

std::string SimRegistry::Dump(RootKey root, const std::string& path) const {
    std::shared_ptr<Node> node = impl_->Find(root, path);
    // A missing key and a bad path both give an empty text, while an existing key below a root
    // gives at least its own line.
    if (!node) return "";
    std::vector<std::string> names;
    // The result can be ignored, since Find has just split the same path successfully. For the
    // same reason Child can't return null in the loop below.
    SplitKeyPath(path, names);
    std::string keyPath = RootName(root);
    // Name the key with its stored spelling.
    std::shared_ptr<Node> walk = impl_->Root(root);
    for (const auto& name : names) {
        walk = walk->Child(name);
        keyPath += "\\" + walk->name;
    }
    std::string out;
    // An empty path names the root, which gets no line of its own, as in the full dump.
    DumpNode(*node, keyPath, !names.empty(), out);
    return out;
}

}  // namespace platform::sim
