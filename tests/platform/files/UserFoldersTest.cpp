// Which per-user folders the program sets aside before it starts: HOME and the XDG base folders
// of another user's, never the user's own or root's; what then takes their place; and the one
// line that says so. Then how the real system tells whose a folder is.
#include "platform/files/UserFolders.h"
#include "support/SaveTargets.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Environment = std::map<std::string, std::string>;

// User ids for the fake world: kUser and kOther stand for two ordinary users and kNobody for a
// third, each used both as the user running the program and as an owner in kOwners, where owner 0
// is root.
constexpr uid_t kUser = 1000;
constexpr uid_t kOther = 1001;
constexpr uid_t kNobody = 65534;

// A world of folders, each with the owners on the way to it.
const std::map<std::string, std::vector<uid_t>> kOwners = {
    {"/home/me", {0, 0, kUser}},
    {"/home/me/.config", {0, 0, kUser, kUser}},
    {"/var/lib/service", {0, 0, 0, 0}},
    {"/usr/share/data", {0, 0, 0, 0}},
    {"/root", {0, 0}},
    {"/root/.config", {0, 0, 0}},
    {"/home/other", {0, 0, kOther}},
    {"/home/other/.cache", {0, 0, kOther, kOther}},
    {"/home/nobody", {0, 0, kNobody}},
    {"/home/nobody/.config", {0, 0, kNobody, kNobody}},
    {"/home/nobody/.local/share", {0, 0, kNobody, kNobody, kNobody}},
    {"/home/nobody/.cache", {0, 0, kNobody, kNobody}},
    {"/home/nobody/.local/state", {0, 0, kNobody, kNobody, kNobody}},
    // root's own folder, left in another user's folder: that user may put another in its place
    {"/home/nobody/made-by-root", {0, 0, kNobody, 0}},
    // another user's link on the way to a folder of root's
    {"/srv/linked", {0, 0, kNobody, 0, 0}},
    // the user's own folder, as a sandbox shows it: root's folders above it as the overflow user's
    {"/sandbox/home/me", {kNobody, kNobody, kNobody, kUser}},
    // a relative path, read from a current folder of another user's
    {"home", {0, 0, kNobody, kNobody}},
};

// Serves settleUserFolders from memory: user() returns me, variable, set and unset read and edit
// environment, ownersOnTheWay looks paths up in kOwners, passwordHome returns password,
// makePrivateFolder returns privateFolder and say appends to said. After the run, the test
// compares environment and said with what it expects.
class FakeUserFolders : public platform::UserFolderSystem {
public:
    // Root by default; each case sets its own user.
    uid_t me = 0;
    Environment environment;
    // The home the password database gives for me; nullopt stands for no entry for that user.
    std::optional<std::string> password;
    // What makePrivateFolder hands back; nullopt makes the making fail, and the expected HOME is
    // then "/".
    std::optional<std::string> privateFolder = "/tmp/vellumax-home-Ab12Cd";
    // Each line passed to say, in order; every case expects either no line or exactly one.
    std::vector<std::string> said;

    uid_t user() const override { return me; }
    // A name that is absent gives nullopt, but one set to "" gives "", so treating empty values as
    // unset is left to settleUserFolders itself.
    std::optional<std::string> variable(const std::string& name) const override {
        const auto it = environment.find(name);
        return it == environment.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    // Any path settleUserFolders asks about must be listed in kOwners: an unknown path fails the
    // test, and the empty result only lets the run go on.
    std::vector<uid_t> ownersOnTheWay(const std::string& path) const override {
        const auto it = kOwners.find(path);
        if (it != kOwners.end()) return it->second;
        ADD_FAILURE() << "no owners known for \"" << path << "\"";
        return {};
    }
    std::optional<std::string> passwordHome(uid_t user) const override {
        // Fails the test if the password database is asked about any user but the one running.
        EXPECT_EQ(user, me);
        return password;
    }
    void set(const std::string& name, const std::string& value) override { environment[name] = value; }
    void unset(const std::string& name) override { environment.erase(name); }
    std::optional<std::string> makePrivateFolder() override { return privateFolder; }
    void say(const std::string& line) override { said.push_back(line); }
};

// Start of the one line said when anything is set aside; each expected line adds the variables
// with their owners, then what took their place.
const char* const kSetAside = "vellumax: set aside as another user's: ";

} // namespace

// As the cases show, a folder the user owns is kept even below another user's folders, while a
// folder of root's reached through another user's folder or link is set aside. When HOME is set
// aside and XAUTHORITY is absent, XAUTHORITY is pointed into the old HOME: for HOME=/home/nobody
// it becomes /home/nobody/.Xauthority. A set XAUTHORITY, even an empty one, is left as it is. XDG
// folders set aside are unset, not replaced.
TEST(UserFolders, OnlyAnotherUsersFoldersAreSetAside) {
    // before is the environment on entry and after the whole environment expected on exit;
    // privateFolder keeps its default in every case but the last.
    struct Case {
        const char* name;
        uid_t user;
        Environment before;
        std::optional<std::string> password;
        Environment after;
        std::vector<std::string> said;
        std::optional<std::string> privateFolder = "/tmp/vellumax-home-Ab12Cd";
    } cases[] = {
        {"a user's own HOME", kUser, {{"HOME", "/home/me"}, {"DISPLAY", ":37"}}, "/home/me",
         {{"HOME", "/home/me"}, {"DISPLAY", ":37"}}, {}},
        {"a user's own HOME below folders another user owns", kUser, {{"HOME", "/sandbox/home/me"}}, "/home/me",
         {{"HOME", "/sandbox/home/me"}}, {}},
        {"a service account's HOME of root's", kUser, {{"HOME", "/var/lib/service"}}, "/var/lib/service",
         {{"HOME", "/var/lib/service"}}, {}},
        {"root's own HOME and XDG folder", 0, {{"HOME", "/root"}, {"XDG_CONFIG_HOME", "/root/.config"}}, "/root",
         {{"HOME", "/root"}, {"XDG_CONFIG_HOME", "/root/.config"}}, {}},
        {"root with another user's HOME, XAUTHORITY unset", 0, {{"HOME", "/home/nobody"}, {"DISPLAY", ":37"}},
         "/root",
         {{"HOME", "/root"}, {"XAUTHORITY", "/home/nobody/.Xauthority"}, {"DISPLAY", ":37"}},
         {std::string(kSetAside) + "HOME=/home/nobody (user 65534's). HOME is now /root, from the password database."}},
        {"root with another user's HOME, XAUTHORITY set", 0, {{"HOME", "/home/nobody"}, {"XAUTHORITY", "/run/x"}},
         "/root", {{"HOME", "/root"}, {"XAUTHORITY", "/run/x"}},
         {std::string(kSetAside) + "HOME=/home/nobody (user 65534's). HOME is now /root, from the password database."}},
        {"root with another user's HOME, XAUTHORITY set but empty", 0, {{"HOME", "/home/nobody"}, {"XAUTHORITY", ""}},
         "/root", {{"HOME", "/root"}, {"XAUTHORITY", ""}},
         {std::string(kSetAside) + "HOME=/home/nobody (user 65534's). HOME is now /root, from the password database."}},
        {"a user with another user's HOME", kUser, {{"HOME", "/home/other"}}, "/home/me",
         {{"HOME", "/home/me"}, {"XAUTHORITY", "/home/other/.Xauthority"}},
         {std::string(kSetAside) + "HOME=/home/other (user 1001's). HOME is now /home/me, from the password database."}},
        {"a folder of root's inside another user's", 0, {{"HOME", "/home/nobody/made-by-root"}}, "/root",
         {{"HOME", "/root"}, {"XAUTHORITY", "/home/nobody/made-by-root/.Xauthority"}},
         {std::string(kSetAside) +
          "HOME=/home/nobody/made-by-root (user 65534's). HOME is now /root, from the password database."}},
        {"another user's link on the way", 0, {{"HOME", "/srv/linked"}}, "/root",
         {{"HOME", "/root"}, {"XAUTHORITY", "/srv/linked/.Xauthority"}},
         {std::string(kSetAside) + "HOME=/srv/linked (user 65534's). HOME is now /root, from the password database."}},
        {"a relative HOME read from another user's current folder", 0, {{"HOME", "home"}}, "/root",
         {{"HOME", "/root"}, {"XAUTHORITY", "home/.Xauthority"}},
         {std::string(kSetAside) + "HOME=home (user 65534's). HOME is now /root, from the password database."}},
        {"every XDG folder another user's, HOME root's own", 0,
         {{"HOME", "/root"},
          {"XDG_CONFIG_HOME", "/home/nobody/.config"},
          {"XDG_DATA_HOME", "/home/nobody/.local/share"},
          {"XDG_CACHE_HOME", "/home/nobody/.cache"},
          {"XDG_STATE_HOME", "/home/nobody/.local/state"}},
         "/root", {{"HOME", "/root"}},
         {std::string(kSetAside) +
          "XDG_CONFIG_HOME=/home/nobody/.config (user 65534's), XDG_DATA_HOME=/home/nobody/.local/share (user "
          "65534's), XDG_CACHE_HOME=/home/nobody/.cache (user 65534's) and XDG_STATE_HOME=/home/nobody/.local/state "
          "(user 65534's). XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and XDG_STATE_HOME are unset."}},
        {"XDG folders the user's own, root's and another user's", kUser,
         {{"HOME", "/home/me"},
          {"XDG_CONFIG_HOME", "/home/me/.config"},
          {"XDG_DATA_HOME", "/usr/share/data"},
          {"XDG_CACHE_HOME", "/home/other/.cache"}},
         "/home/me",
         {{"HOME", "/home/me"}, {"XDG_CONFIG_HOME", "/home/me/.config"}, {"XDG_DATA_HOME", "/usr/share/data"}},
         {std::string(kSetAside) + "XDG_CACHE_HOME=/home/other/.cache (user 1001's). XDG_CACHE_HOME is unset."}},
        {"HOME and one XDG folder another user's, one root's", 0,
         {{"HOME", "/home/nobody"}, {"XDG_CONFIG_HOME", "/home/nobody/.config"}, {"XDG_DATA_HOME", "/usr/share/data"}},
         "/root",
         {{"HOME", "/root"}, {"XAUTHORITY", "/home/nobody/.Xauthority"}, {"XDG_DATA_HOME", "/usr/share/data"}},
         {std::string(kSetAside) +
          "HOME=/home/nobody (user 65534's) and XDG_CONFIG_HOME=/home/nobody/.config (user 65534's). HOME is now "
          "/root, from the password database. XDG_CONFIG_HOME is unset."}},
        {"empty HOME and XDG variables count as unset", 0, {{"HOME", ""}, {"XDG_CACHE_HOME", ""}}, "/root",
         {{"HOME", ""}, {"XDG_CACHE_HOME", ""}}, {}},
        {"HOME unset", 0, {{"XDG_CONFIG_HOME", "/root/.config"}}, "/root", {{"XDG_CONFIG_HOME", "/root/.config"}}, {}},
        {"no entry in the password database", 0, {{"HOME", "/home/nobody"}}, std::nullopt,
         {{"HOME", "/tmp/vellumax-home-Ab12Cd"}, {"XAUTHORITY", "/home/nobody/.Xauthority"}},
         {std::string(kSetAside) +
          "HOME=/home/nobody (user 65534's). HOME is now /tmp/vellumax-home-Ab12Cd, a private folder for this run: "
          "the password database has no entry for user 0."}},
        {"the password database's home another user's", 0, {{"HOME", "/home/nobody"}}, "/home/other",
         {{"HOME", "/tmp/vellumax-home-Ab12Cd"}, {"XAUTHORITY", "/home/nobody/.Xauthority"}},
         {std::string(kSetAside) +
          "HOME=/home/nobody (user 65534's). HOME is now /tmp/vellumax-home-Ab12Cd, a private folder for this run: "
          "the password database's home /home/other is user 1001's."}},
        {"the password database's home a relative path", kUser, {{"HOME", "/home/other"}}, "home",
         {{"HOME", "/tmp/vellumax-home-Ab12Cd"}, {"XAUTHORITY", "/home/other/.Xauthority"}},
         {std::string(kSetAside) +
          "HOME=/home/other (user 1001's). HOME is now /tmp/vellumax-home-Ab12Cd, a private folder for this run: "
          "the password database's home \"home\" is not an absolute path."}},
        {"no private folder can be made", 0, {{"HOME", "/home/nobody"}}, std::nullopt,
         {{"HOME", "/"}, {"XAUTHORITY", "/home/nobody/.Xauthority"}},
         {std::string(kSetAside) +
          "HOME=/home/nobody (user 65534's). HOME is now /, as no private folder could be made: the password "
          "database has no entry for user 0."},
         std::nullopt},
    };
    // Each case gets a fresh fake, so nothing one case sets can reach the next; SCOPED_TRACE puts
    // the case's name on any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeUserFolders system;
        system.me = c.user;
        system.environment = c.before;
        system.password = c.password;
        system.privateFolder = c.privateFolder;
        platform::settleUserFolders(system);
        // The maps are compared whole, so any variable added, such as XAUTHORITY, or left behind
        // must match exactly.
        EXPECT_EQ(system.environment, c.after);
        EXPECT_EQ(system.said, c.said);
    }
}

// Whose a folder is, as the system finds it: every folder and link on the way counts, a missing
// folder by the way to its nearest existing parent.
TEST(UserFolders, OwnersOnTheWayAreEveryFolderAndLinkPassed) {
    // chown and giving a link to another user both need root.
    if (::geteuid() != 0) GTEST_SKIP() << "giving folders and links to another user takes root";
    // The folder and everything made in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Gives the path of a name in the test's folder as file-system bytes, for the chown call.
    const auto at = [&](const char* name) { return QFile::encodeName(dir.filePath(QString::fromLatin1(name))); };
    // Made by root, so nobody, made-by-root and mine are all root's until nobody is given to
    // kNobody below; made-by-root is then a folder of root's inside another user's.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("nobody/made-by-root")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("mine")));
    ASSERT_EQ(::chown(at("nobody").constData(), kNobody, kNobody), 0);
    // Three links: to-nobody is root's, with the relative target "nobody"; nobodys-link is
    // kNobody's, pointing at the absolute path of mine; nobody/up is kNobody's, with the target
    // "../mine".
    ASSERT_TRUE(makeLinkOwnedBy(QStringLiteral("nobody"), dir.filePath(QStringLiteral("to-nobody")), 0));
    ASSERT_TRUE(makeLinkOwnedBy(dir.filePath(QStringLiteral("mine")), dir.filePath(QStringLiteral("nobodys-link")),
                                kNobody));
    ASSERT_TRUE(makeLinkOwnedBy(QStringLiteral("../mine"), dir.filePath(QStringLiteral("nobody/up")), kNobody));

    // The real implementation, reading owners from the file system.
    const platform::ProcessUserFolders system;
    // Owners from "/" down to the test's folder; at least "/" and that folder itself, and "/" is
    // root's.
    const std::vector<uid_t> base = system.ownersOnTheWay(dir.path().toStdString());
    ASSERT_GE(base.size(), 2u);
    EXPECT_EQ(base.front(), 0u);  // "/"

    // In `added`: the way to the test's folder again from "/" (after a link to an absolute path).
    constexpr uid_t kWayAgain = uid_t(-1);
    // Trace of "another user's relative link out through ..": nobody (kNobody), then the link up
    // (kNobody), whose ../mine goes back up without adding an owner and then reaches mine (0),
    // giving {kNobody, kNobody, 0}. In "dots on the way", nobody is still counted even though ".."
    // leaves it.
    struct Case {
        const char* name;
        std::string path;
        std::vector<uid_t> added;  // to the owners on the way to the test's folder
    } cases[] = {
        {"another user's folder", "nobody", {kNobody}},
        {"a folder of root's in it", "nobody/made-by-root", {kNobody, 0}},
        // what follows a missing folder is not looked at, though that name exists in its parent
        {"a missing folder in it", "nobody/missing/made-by-root", {kNobody}},
        {"root's link to another user's folder", "to-nobody", {0, kNobody}},
        {"another user's link to a folder of root's", "nobodys-link", {kNobody, kWayAgain, 0}},
        {"another user's relative link out through ..", "nobody/up/", {kNobody, kNobody, 0}},
        {"dots on the way", "./nobody/../mine", {kNobody, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects the owners up to the test's folder followed by its own additions, with
        // the marker expanded.
        std::vector<uid_t> expected = base;
        for (const uid_t owner : c.added)
            if (owner == kWayAgain) expected.insert(expected.end(), base.begin() + 1, base.end());
            else expected.push_back(owner);
        EXPECT_EQ(system.ownersOnTheWay(dir.filePath(QString::fromStdString(c.path)).toStdString()), expected);
    }
    // From inside mine, "../nobody" counts the current folder mine (0) and then nobody (kNobody),
    // after the owners of the way down to it.
    SCOPED_TRACE("a relative path, from the current folder");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.filePath(QStringLiteral("mine"))));
    // Puts the old current folder back when the test ends, even after a failed check, so later
    // tests do not run from a folder that is about to be removed.
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    std::vector<uid_t> fromHere = base;
    fromHere.insert(fromHere.end(), {0, kNobody});
    EXPECT_EQ(system.ownersOnTheWay("../nobody"), fromHere);
}
