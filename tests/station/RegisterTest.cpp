#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <thread>

#include "CPostgresServer.h"
#include "CQMVVLTException.h"
#include "CRegister.h"
#include "CRegisterDatabase.h"
#include "CUnitList.h"
#include "CVirtualCodeplug.h"
#include "ExpectSoon.h"
#include "MessageId.h"
#include "RadioResult.h"
#include "RegisterCsv.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

const std::string kHashA(64, 'a');
const std::string kHashB(64, 'b');

CRegisterRecord Make(std::string id, std::string time, std::string operation, std::string pid,
                     int outcome = kRadioSuccess, std::string hash = {}, std::string profile = {}) {
    CRegisterRecord r;
    r.id = std::move(id);
    r.time = std::move(time);
    r.operation = std::move(operation);
    r.pid = std::move(pid);
    r.outcome = outcome;
    r.profileHash = std::move(hash);
    r.profileFile = std::move(profile);
    r.operatorName = "clerk";
    r.station = "bench-1";
    r.port = "/dev/ttyUSB0";
    r.outcomeText = "Ok, \"done\"";
    return r;
}

std::vector<std::string> Ids(const std::vector<CRegisterRecord>& records) {
    std::vector<std::string> ids;
    for (const CRegisterRecord& r : records) {
        ids.push_back(r.id);
    }
    return ids;
}

// A small fleet: 100 is on profile A, 200 had A and then B, 300 had B and then a write that
// failed, 400 was only read, 500 was restored to a backup of profile A.
std::vector<CRegisterRecord> Fleet() {
    using namespace RegisterOperation;
    return {
        Make("r1", "2024-03-01T08:00:00.000Z", kStationWrite, "100", kRadioSuccess, kHashA,
             "a.lam"),
        Make("r2", "2024-03-01T08:05:00.000Z", kStationWrite, "200", kRadioSuccess, kHashA,
             "a.lam"),
        Make("r3", "2024-03-02T09:00:00.000Z", kWrite, "300", kRadioSuccess, kHashB, "b.lam"),
        Make("r4", "2024-03-03T10:00:00.000Z", kWrite, "200", kRadioSuccess, kHashB, "b.lam"),
        Make("r5", "2024-03-04T11:00:00.000Z", kStationWrite, "300", kTimedOut, kHashA, "a.lam"),
        Make("r6", "2024-03-04T12:00:00.000Z", kRead, "400"),
        Make("r7", "2024-03-05T12:00:00.000Z", kReset, "100"),
        Make("r8", "2024-03-06T08:00:00.000Z", kStationWrite, "500", kRadioSuccess, kHashB,
             "b.lam"),
        Make("r9", "2024-03-07T08:00:00.000Z", kRestore, "500", kRadioSuccess, kHashA, "a.lam"),
    };
}

enum class Backend { kSqlite, kPostgres };

CPostgresServer& Server() {
    static CPostgresServer server;
    return server;
}

// The same schema and queries on SQLite and, when Debian's postgresql is installed, PostgreSQL.
class RegisterQueries : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        static int databases = 0;
        if (GetParam() == Backend::kSqlite) {
            m_location = CRegisterLocation::Sqlite(m_folder.Path() / "register.sqlite");
            return;
        }
        if (!Server().Running()) {
            GTEST_SKIP() << Server().Problem();
        }
        const std::string name = "queries" + std::to_string(++databases);
        ASSERT_TRUE(Server().CreateDatabase(name)) << Server().Problem();
        m_location = CRegisterLocation::FromUrl(Server().Url(name));
    }

    TempFolder m_folder;
    CRegisterLocation m_location;
};

}  // namespace

TEST_P(RegisterQueries, AnswerFromTheSameRecords) {
    CRegisterDatabase db(m_location);
    const std::vector<CRegisterRecord> fleet = Fleet();
    // Newest first, as records may reach a shared register from several stations; and records
    // already held are left as they are (a forwarder may send a record twice).
    db.Insert(std::vector<CRegisterRecord>(fleet.rbegin(), fleet.rend()));
    db.Insert(std::vector<CRegisterRecord>(fleet.begin(), fleet.begin() + 3));
    EXPECT_EQ(db.List(), fleet) << "every field back as written, oldest first";

    const struct {
        const char* name;
        CRegisterFilter filter;
        std::vector<std::string> ids;
    } cases[] = {
        {"a radio's history", {"300", "", ""}, {"r3", "r5"}},
        {"a profile", {"", "a.lam", ""}, {"r1", "r2", "r5", "r9"}},
        {"since a time", {"", "", "2024-03-04T12:00:00.000Z"}, {"r6", "r7", "r8", "r9"}},
        {"all three", {"200", "b.lam", "2024-03-02T00:00:00.000Z"}, {"r4"}},
        {"nothing", {"999", "", ""}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ids(db.List(c.filter)), c.ids) << c.name;
    }
    EXPECT_EQ(Ids(db.NotOnProfile(kHashA)), (std::vector<std::string>{"r4", "r3"}))
        << "200 moved to B; 300's last successful write is B";
    EXPECT_EQ(Ids(db.NotOnProfile(kHashB)), (std::vector<std::string>{"r1", "r9"}))
        << "100 is on A; 500 was restored to A";
    EXPECT_THAT(db.Outbox(10), IsEmpty());
}

TEST_P(RegisterQueries, OutboxKeepsWhatWaits) {
    CRegisterDatabase db(m_location);
    const std::vector<CRegisterRecord> fleet = Fleet();
    db.Insert(std::vector<CRegisterRecord>(fleet.begin(), fleet.begin() + 5), true);
    db.Insert(std::vector<CRegisterRecord>(fleet.begin() + 5, fleet.end()), false);
    EXPECT_EQ(db.OutboxCount(), 5);
    const std::vector<CRegisterRecord> first = db.Outbox(3);
    EXPECT_THAT(Ids(first), ElementsAre("r1", "r2", "r3"));
    db.RemoveFromOutbox(first);
    EXPECT_THAT(Ids(db.Outbox(10)), ElementsAre("r4", "r5"));
    EXPECT_EQ(db.List().size(), fleet.size());
}

INSTANTIATE_TEST_SUITE_P(Backends, RegisterQueries,
                         testing::Values(Backend::kSqlite, Backend::kPostgres),
                         [](const auto& backend) {
                             return backend.param == Backend::kSqlite ? "SQLite" : "PostgreSQL";
                         });

TEST(RegisterLocation, ReadsAddresses) {
    using Kind = CRegisterLocation::Kind;
    const auto pg = CRegisterLocation::FromUrl("postgresql://clerk:secret@db.example:6543/fleet");
    EXPECT_EQ(pg.kind, Kind::kPostgres);
    EXPECT_EQ(pg.host, "db.example");
    EXPECT_EQ(pg.port, 6543);
    EXPECT_EQ(pg.user, "clerk");
    EXPECT_EQ(pg.password, "secret");
    EXPECT_EQ(pg.database, "fleet");
    EXPECT_EQ(pg.options, "connect_timeout=5");
    EXPECT_EQ(pg.display, "postgresql://clerk@db.example:6543/fleet");

    const auto socket = CRegisterLocation::FromUrl(
        "postgres:///fleet?host=/run/postgresql&connect_timeout=2&sslmode=disable");
    EXPECT_EQ(socket.host, "/run/postgresql");
    EXPECT_EQ(socket.port, -1);
    EXPECT_EQ(socket.options, "connect_timeout=2;sslmode=disable");

    const auto file = CRegisterLocation::FromUrl("sqlite:///var/lib/fleet/register.sqlite");
    EXPECT_EQ(file.kind, Kind::kSqlite);
    EXPECT_EQ(file.file, "/var/lib/fleet/register.sqlite");

    for (const char* bad :
         {"", "fleet", "mysql://db/fleet", "postgresql://db.example", "postgresql://db/a/b",
          "postgresql://db/fleet?options=-c x", "postgresql://db/fleet?a=b;c", "sqlite://host/x"}) {
        try {
            CRegisterLocation::FromUrl(bad);
            ADD_FAILURE() << "taken: " << bad;
        } catch (const CQMVVLTException& e) {
            EXPECT_EQ(e.Code(), MessageId::kRegisterBadUrl) << bad;
        }
    }
}

TEST(RegisterRecord, FieldsTimesAndCsv) {
    CRegisterRecord record = Make("id-1", "2024-03-01T08:00:00.000Z", "write", "10000042", -9,
                                  kHashA, "fleet, \"north\".lam");
    record.unit =
        "Stra\xC3\x9F"
        "e 5";
    EXPECT_EQ(RegisterRecordFromFields(RegisterFields(record)), record);

    const std::string csv = RegisterCsv({record});
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(csv.substr(3, csv.find("\r\n") - 3),
              "record_id,op_time,operator_name,station,port,operation,pid,model,firmware,codeplug,"
              "profile_file,profile_hash,image_hash,unit_label,overrides,backup_file,"
              "verify_result,outcome,outcome_text");
    EXPECT_NE(csv.find(",\"fleet, \"\"north\"\".lam\","), std::string::npos) << csv;
    EXPECT_NE(csv.find(",Stra\xC3\x9F"
                       "e 5,"),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find(",-9,\"Ok, \"\"done\"\"\"\r\n"), std::string::npos) << csv;

    setenv("TZ", "Europe/Berlin", 1);
    const struct {
        const char* typed;
        const char* stored;
    } times[] = {
        {"2024-03-01", "2024-02-29T23:00:00.000Z"},
        {"2024-07-01T12:30", "2024-07-01T10:30:00.000Z"},
        {"2024-07-01T12:30:05Z", "2024-07-01T12:30:05.000Z"},
        {"2024-07-01T12:30:05+02:00", "2024-07-01T10:30:05.000Z"},
    };
    for (const auto& t : times) {
        EXPECT_EQ(RegisterTimeFromUser(t.typed), t.stored) << t.typed;
    }
    for (const char* bad : {"", "yesterday", "2024-13-01", "01.03.2024"}) {
        EXPECT_EQ(RegisterTimeFromUser(bad), std::nullopt) << bad;
    }
    unsetenv("TZ");
    EXPECT_EQ(RegisterTimeNow().size(), std::string("2024-03-01T08:00:00.000Z").size());
}

TEST(RegisterRecord, BuiltFromAnOperation) {
    CVirtualCodeplug image;
    image.limits.model = u"Q410";
    CRegisterRecord record =
        CRegisterRecord::ForOperation(RegisterOperation::kWrite, "COM3", kTimedOut);
    record.SetRadio(u"10000042", image);
    record.SetProfile("/home/clerk/fleet.lam", "<profile/>", &image);
    CUnit unit;
    unit.label = "Truck 1";
    unit.overrides = {{"language", "4"}};
    record.SetUnit(unit);
    EXPECT_EQ(record.operation, "write");
    EXPECT_EQ(record.port, "COM3");
    EXPECT_EQ(record.outcome, kTimedOut);
    EXPECT_FALSE(record.outcomeText.empty());
    EXPECT_FALSE(record.operatorName.empty());
    EXPECT_FALSE(record.station.empty());
    EXPECT_EQ(record.pid, "10000042");
    EXPECT_EQ(record.model, "Q410");
    EXPECT_EQ(record.firmware, "R5E.08.00");
    EXPECT_EQ(record.codeplug, "CP03.10.05");
    EXPECT_EQ(record.profileFile, "fleet.lam");
    // Known digests, so the same profile gives the same hash on every station.
    EXPECT_EQ(record.profileHash, Sha256Hex("<profile/>"));
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(record.imageHash.size(), 64u);
    image.settings.language = 4;
    EXPECT_NE(ImageHash(image), record.imageHash);
    EXPECT_EQ(record.unit, "Truck 1");
    EXPECT_EQ(record.overrides, R"({"language":"4"})");
}

TEST(Register, RecordsFromSeveralThreadsReachTheLocalRegister) {
    TempFolder folder;
    CRegisterOptions options;
    options.localFile = folder.Path() / "register.sqlite";
    {
        CRegister reg(options);
        std::vector<std::thread> stations;
        for (int s = 0; s < 4; ++s) {
            stations.emplace_back([&reg, s] {
                for (int r = 0; r < 25; ++r) {
                    reg.Record(CRegisterRecord::ForOperation(RegisterOperation::kStationWrite,
                                                             "port" + std::to_string(s),
                                                             kRadioSuccess));
                }
            });
        }
        for (std::thread& t : stations) {
            t.join();
        }
        EXPECT_TRUE(reg.Flush());
        const std::vector<CRegisterRecord> records = reg.List();
        ASSERT_EQ(records.size(), 100u);
        std::set<std::string> ids;
        for (const CRegisterRecord& r : records) {
            ids.insert(r.id);
            EXPECT_EQ(r.time.size(), 24u);
        }
        EXPECT_EQ(ids.size(), 100u);
        EXPECT_EQ(reg.Status().state, CRegisterStatus::State::kLocal);
        EXPECT_EQ(reg.Status().Text(), "");
        reg.Record(CRegisterRecord::ForOperation(RegisterOperation::kRead, "port9", kRadioSuccess));
    }
    // Handed over just before the end: written all the same.
    EXPECT_EQ(CRegister(options).List().size(), 101u);
}

namespace {

// A shared register that cannot be reached at first: records wait on this computer, also across
// a restart, and reach it once it answers.
void ExpectRecordsWaitUntilTheSharedRegisterAnswers(const std::string& url,
                                                    const std::function<void()>& makeReachable,
                                                    const fs::path& local) {
    CRegisterOptions options;
    options.url = url;
    options.localFile = local;
    options.retry = std::chrono::hours(1);  // only RetryNow and new records try again
    const std::vector<CRegisterRecord> fleet = Fleet();
    {
        CRegister reg(options);
        for (std::size_t i = 0; i < 4; ++i) {
            reg.Record(fleet[i]);
        }
        EXPECT_TRUE(reg.Flush());
        EXPECT_SOON(reg.Status().state == CRegisterStatus::State::kUnreachable &&
                    reg.Status().waiting == 4);
        EXPECT_THAT(reg.Status().Text(), testing::HasSubstr("4"));
        try {
            reg.List();
            ADD_FAILURE() << "the shared register answered";
        } catch (const CQMVVLTException& e) {
            EXPECT_EQ(e.Code(), MessageId::kRegisterNotOpened);
        }
    }
    {
        CRegister reg(options);
        reg.Record(fleet[4]);
        EXPECT_TRUE(reg.Flush());
        EXPECT_SOON(reg.Status().waiting == 5);
        makeReachable();
        reg.RetryNow();
        EXPECT_SOON(reg.Status().state == CRegisterStatus::State::kConnected &&
                    reg.Status().waiting == 0);
        EXPECT_EQ(reg.List(), std::vector<CRegisterRecord>(fleet.begin(), fleet.begin() + 5));
        reg.Record(fleet[5]);
        EXPECT_SOON(reg.List().size() == 6u);
    }
    // The local register keeps every record too, and nothing waits any more.
    CRegisterDatabase kept(CRegisterLocation::Sqlite(local));
    EXPECT_EQ(kept.List().size(), 6u);
    EXPECT_EQ(kept.OutboxCount(), 0);
}

}  // namespace

TEST(Register, RecordsWaitForASharedSqliteFile) {
    TempFolder folder;
    // A file where the shared register's folder should be: it cannot be made until removed.
    const fs::path blocker = folder.Path() / "share";
    std::ofstream(blocker) << "not a folder";
    ExpectRecordsWaitUntilTheSharedRegisterAnswers(
        "sqlite://" + (blocker / "register.sqlite").string(), [&] { fs::remove(blocker); },
        folder.Path() / "local.sqlite");
}

TEST(Register, RecordsWaitForAPostgresServer) {
    if (!Server().Running()) {
        GTEST_SKIP() << Server().Problem();
    }
    ASSERT_TRUE(Server().CreateDatabase("shared"));
    ASSERT_TRUE(Server().Stop());
    TempFolder folder;
    ExpectRecordsWaitUntilTheSharedRegisterAnswers(
        Server().Url("shared"), [] { ASSERT_TRUE(Server().Start()) << Server().Problem(); },
        folder.Path() / "local.sqlite");
}
