/*
 * Keeps the player's progress in an XML document in memory and answers the game's questions about
 * levels, towers, bonus items and heroes by reading and writing texts under string keys. A read
 * goes through an index to the key's element; a write creates the element on first use and reaches
 * the disk only when a save runs. The document, its root handle and the index describe one tree,
 * so a step that resets the document must renew the other two. Observers are told after the text
 * is written, so they read the new state.
 */
#include "markup/user_data.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "engine/file_service.h"
#include "markup/engine_log.h"
#include "markup/log.h"
#include "markup/split.h"

namespace {

constexpr const char* kRootName = "root";
constexpr const char* kValueName = "value";

bool fileExists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// Reads `errno`, so it has to run before another system call replaces the error.
std::string errorText() {
    return std::strerror(errno);
}

// Every failed save is logged, not only the first: each one is progress kept only in memory.
void logSaveFailure(const std::string& what) {
    writeEngineLog("UserData: could not " + what + " (" + errorText() + "); the player data stays in memory");
}

// Writes all bytes and pushes them to the disk before the file is closed, so that the
// rename that follows never exposes a file whose contents are still in flight.
bool writeAndSync(const std::string& path, const std::string& data) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        // `write` may take fewer bytes than asked: with 10 left and 4 taken, `p` moves on by 4 and
        // the loop goes round for the other 6.
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written counts as a failure too; retrying on it could loop forever.
        if (n <= 0) {
            // `close` may change `errno`, which `logSaveFailure` still has to report.
            int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        p += n;
        left -= std::size_t(n);
    }
    bool synced = ::fsync(fd) == 0;
    int saved = errno;
    bool closed = ::close(fd) == 0;
    // The flush error is the cause worth reporting, so it wins over whatever `close` left behind.
    if (!synced) errno = saved;
    return synced && closed;
}

// The rename is only durable once the folder's entry is on the disk too.
void syncFolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    // The slash stays in the folder name, so "/a.xml" gives "/" and not an empty path; a bare file
    // name means the current folder.
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Takes an unsigned char because a plain `char` may be signed, and then the test for bytes from
// 0x80 up would never hold.
bool isNameStart(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

bool isNameChar(unsigned char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

}  // namespace

// --- UD

bool UD::isValidKey(std::string_view key) {
    if (key.empty() || !isNameStart(static_cast<unsigned char>(key[0]))) return false;
    return std::all_of(key.begin() + 1, key.end(),
                       [](char c) { return isNameChar(static_cast<unsigned char>(c)); });
}

std::string UD::corruptPathFor(const std::string& path, int n) {
    return path + ".corrupt" + (n == 0 ? std::string() : std::to_string(n));
}

void UD::open(std::string path) {
    path_ = std::move(path);
    // The reset frees the nodes that `root_` and `index_` point at, so both are dropped with it
    // and filled again at the end.
    doc_.reset();
    root_ = pugi::xml_node();
    index_.clear();
    if (fileExists(path_)) {
        pugi::xml_parse_result result = doc_.load_file(path_.c_str());
        if (!result) {
            // Well-formed XML with another root is set aside as well; otherwise `ensureRoot` would
            // add "root" as a second top element beside it.
            keepAside(result.description());
        } else if (!doc_.document_element() || std::strcmp(doc_.document_element().name(), kRootName) != 0) {
            keepAside("no root element \"root\"");
        }
    }
    ensureRoot();
    rebuildIndex();
}

// The unreadable file is never overwritten by the next save: it moves aside so that its
// data can still be recovered by hand.
void UD::keepAside(const std::string& reason) {
    // A failed parse can leave the part of the tree read so far; it must not mix with the
    // defaults.
    doc_.reset();
    // `rename` would silently replace an older kept file, so a free name is searched: with
    // ".corrupt" and ".corrupt1" taken, n ends at 2.
    int n = 0;
    while (fileExists(corruptPathFor(path_, n))) ++n;
    std::string aside = corruptPathFor(path_, n);
    if (std::rename(path_.c_str(), aside.c_str()) == 0) {
        log_once(
            "UserData: the player data \"%s\" could not be read (%s); kept as \"%s\", starting from defaults",
            path_, reason, aside);
    } else {
        log_once(
            "UserData: the player data \"%s\" could not be read (%s) nor kept aside (%s); starting from "
            "defaults",
            path_, reason, errorText());
    }
}

void UD::ensureRoot() {
    root_ = doc_.child(kRootName);
    if (!root_) root_ = doc_.append_child(kRootName);
}

// Later elements with a repeated key stay in the document and are saved again, but no lookup
// reaches them.
void UD::rebuildIndex() {
    index_.clear();
    // The first element of a key wins, as a plain child lookup would find it.
    for (pugi::xml_node element : root_.children())
        if (element.type() == pugi::node_element) index_.try_emplace(element.name(), element);
}

// The view points into the document and holds only until that value changes or the document is
// reset. A missing attribute reads as "" in pugixml.
std::string_view UD::value(std::string_view key) const {
    auto it = index_.find(key);
    if (it == index_.end()) return {};
    return it->second.attribute(kValueName).value();
}

bool UD::setValue(std::string_view key, std::string_view value) {
    auto it = index_.find(key);
    if (it == index_.end()) {
        // Only a new key is checked: one in the index was either parsed from a file or checked
        // when it was added, so frequent writes cost one lookup.
        if (!isValidKey(key)) {
            log_once("UserData: refused the key \"%s\", which is not a valid element name", std::string(key));
            return false;
        }
        // pugixml needs a terminated name, which a view does not promise. The string is moved into
        // the index only after the element has its own copy.
        std::string name(key);
        pugi::xml_node element = root_.append_child(name.c_str());
        it = index_.emplace(std::move(name), element).first;
    }
    pugi::xml_node element = it->second;
    pugi::xml_attribute attribute = element.attribute(kValueName);
    if (!attribute) attribute = element.append_attribute(kValueName);
    attribute.set_value(value.data(), value.size());
    return true;
}

void UD::clear() {
    doc_.reset();
    ensureRoot();
    index_.clear();
}

// pugixml writes the XML declaration itself; its default parsing does not keep the one in the
// file, so repeated saves do not pile them up.
std::string UD::text() const {
    std::ostringstream out;
    doc_.save(out, "\t", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}

bool UD::writeTemporary() const {
    if (path_.empty()) return false;
    // The writable folder does not exist before the first save of a new player.
    std::error_code ignored;
    std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    // An error here is ignored because opening the temporary file then fails and is logged.
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    if (writeAndSync(temporaryPath(), text())) return true;
    // Logged before the removal, which could overwrite `errno`.
    logSaveFailure("write \"" + temporaryPath() + "\"");
    std::remove(temporaryPath().c_str());
    return false;
}

// Expects a finished temporary file. Both names share a folder, so the rename stays within one
// file system and swaps the file in one step.
bool UD::replaceWithTemporary() const {
    if (std::rename(temporaryPath().c_str(), path_.c_str()) != 0) {
        logSaveFailure("replace \"" + path_ + "\"");
        return false;
    }
    syncFolderOf(path_);
    return true;
}

bool UD::save() const {
    // The short circuit matters: after a failed write the rename must not run, or it could put a
    // stale or missing file in place of the good one.
    return writeTemporary() && replaceWithTemporary();
}

// --- UserData: generic access

std::string UserData::get_string(std::string_view key, std::string_view defaultValue) const {
    std::string_view text = ud_.value(key);
    return std::string(text.empty() ? defaultValue : text);
}

void UserData::write_string(std::string_view key, std::string_view value) {
    ud_.setValue(key, value);
}

bool UserData::save(bool cloud) {
    if (cloud) cloudSync();
    return ud_.save();
}

void UserData::clear() {
    // Saved at once, unlike the other changes here. Neither observer is pushed, so screens that
    // show progress have to refresh themselves.
    ud_.clear();
    save();
}

// --- levels

namespace {
// The number comes before the suffix: index 3 with "scores_" gives "level_3scores_". Existing
// files hold keys of this form, so changing it would orphan their values.
std::string levelKey(int index, const char* suffix) {
    return "level_" + intToStr(index) + suffix;
}
}  // namespace

int UserData::level_getCountPassed() const {
    return get_int("level_passed");
}

void UserData::level_setCountPassed(int count) {
    write("level_passed", count);
}

int UserData::level_incrementPassed() {
    // The file may hold any count; the largest one stays as it is instead of wrapping.
    int count = level_getCountPassed();
    if (count < INT32_MAX) ++count;
    level_setCountPassed(count);
    return count;
}

int UserData::level_getScoresByIndex(int index) const {
    return get_int(levelKey(index, "scores_"));
}

void UserData::level_setScoresByIndex(int index, int scores) {
    // With 300 stored, 250 is ignored. A level without a score reads as 0, so a negative score is
    // not stored for it.
    if (scores >= level_getScoresByIndex(index)) write(levelKey(index, "scores_"), scores);
}

void UserData::level_complite(int index) {
    write_string(levelKey(index, "complite_"), "complite_yes");
    // Indexes count from 0: with 3 levels passed, finishing index 3 makes it 4, while replaying
    // index 1 changes nothing. The count grows by one at most, even for an index further ahead.
    if (level_getCountPassed() <= index) level_incrementPassed();
}

// --- towers

int UserData::tower_upgradeLevel(const std::string& name) const {
    return get_int("tower_upgrade_level" + name);
}

void UserData::tower_upgradeLevel(const std::string& name, int level) {
    // The name becomes part of the key, so it may hold only characters that `isValidKey` accepts;
    // with a space in it the write is refused.
    write("tower_upgrade_level" + name, level);
    towerUpgraded.pushevent(name);
}

float UserData::tower_damage(const std::string& name) const {
    // Without a stored factor this gives 1, the default of `get_float`, and not 0 as the integer
    // reads do. Radius and rate work the same way.
    return get_float("tower_upgrade_dmg" + name);
}

void UserData::tower_damage(const std::string& name, float factor) {
    write("tower_upgrade_dmg" + name, factor);
}

float UserData::tower_radius(const std::string& name) const {
    return get_float("tower_upgrade_rng" + name);
}

void UserData::tower_radius(const std::string& name, float factor) {
    write("tower_upgrade_rng" + name, factor);
}

float UserData::tower_rateshoot(const std::string& name) const {
    return get_float("tower_upgrade_spd" + name);
}

void UserData::tower_rateshoot(const std::string& name, float factor) {
    write("tower_upgrade_spd" + name, factor);
}

// --- bonus items

int UserData::bonusitem_count(int index) const {
    return get_int("bonusitem" + intToStr(index));
}

void UserData::bonusitem_add(int index, int count) {
    changeBonusItemStock(index, count);
}

void UserData::bonusitem_sub(int index, int count) {
    // Negated in 64 bits: the lowest int has no positive counterpart.
    changeBonusItemStock(index, -int64_t(count));
}

void UserData::changeBonusItemStock(int index, int64_t change) {
    // The sum is made in 64 bits, so it cannot overflow before the clamp: a stock of 5 less 8
    // gives -3 and is stored as 0.
    int64_t stock = std::clamp<int64_t>(int64_t(bonusitem_count(index)) + change, 0, INT32_MAX);
    write("bonusitem" + intToStr(index), stock);
}

// --- heroes

std::vector<int> UserData::hero_getSelected() const {
    std::vector<int> heroes;
    // The text outlives the views into it.
    std::string text = get_string("hero_current");
    for (std::string_view piece : splitViews(text, ",")) heroes.push_back(strToInt(piece));

    // Padding beyond the maximum would be cut again at once, so it stops there. Numbers
    // already selected are skipped: one hero is never selected twice.
    int maximum = std::max(heroLimits_.max, 0);
    // With a minimum of 3, a maximum of 5 and "1" stored, the loop adds 0, skips 1 and adds 2,
    // giving 1, 0, 2. The padding is not stored by this read.
    std::size_t target = std::size_t(std::clamp(heroLimits_.min, 0, maximum));
    for (int next = 0; heroes.size() < target; ++next)
        if (std::find(heroes.begin(), heroes.end(), next) == heroes.end()) heroes.push_back(next);

    // A negative maximum (a broken configuration) leaves the list empty, never less.
    if (heroes.size() > std::size_t(maximum)) heroes.resize(std::size_t(maximum));
    return heroes;
}

void UserData::hero_select(int hero) {
    std::vector<int> heroes = hero_getSelected();
    // Removed first, so selecting a hero again moves it instead of repeating it, and frees a place
    // before the test for a full list.
    std::erase(heroes, hero);
    if (activeSlot_ < 0) {
        // With a maximum of 3, adding 5 to 4, 1, 2 gives 1, 2, 5. The test for empty guards the
        // erase when the maximum is 0.
        if (!heroes.empty() && int(heroes.size()) >= heroLimits_.max) heroes.erase(heroes.begin());
        heroes.push_back(hero);
    } else {
        // Slots before the active one are filled with hero 0: hero 7 in slot 2 of a list holding
        // only 4 gives 4, 0, 7.
        if (heroes.size() < std::size_t(activeSlot_) + 1) heroes.resize(std::size_t(activeSlot_) + 1, 0);
        heroes[std::size_t(activeSlot_)] = hero;
    }
    hero_writeArray(heroes);
}

void UserData::hero_unselect(int hero) {
    // Starts from the padded list, and the next read pads again: with a minimum of 1, unselecting
    // the only hero 0 stores "" and still reads back as 0.
    std::vector<int> heroes = hero_getSelected();
    std::erase(heroes, hero);
    hero_writeArray(heroes);
}

void UserData::hero_writeArray(const std::vector<int>& heroes) {
    std::string text;
    std::vector<int> written;
    for (int hero : heroes) {
        if (std::find(written.begin(), written.end(), hero) != written.end()) continue;
        written.push_back(hero);
        if (!text.empty()) text += ',';
        text += intToStr(hero);
    }
    write_string("hero_current", text);
    heroesChanged.pushevent();
}

// --- opening

void UserData::onCreate() {
    // The path and the name are joined without a separator, so the writable path has to end with
    // one.
    open(eng::FileService::instance().getWritablePath() + kUserDataFile);
}
