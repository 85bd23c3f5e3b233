#pragma once

#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

// Another program holding a lock of a data file while it lives: the write lock (others still
// read), or with "BEGIN EXCLUSIVE" one that stops readers too.
class BloqueoExterno {
public:
    explicit BloqueoExterno(const QString& fichero, const char* orden = "BEGIN IMMEDIATE") {
        sqlite3_open_v2(QFile::encodeName(fichero).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        EXPECT_EQ(sqlite3_exec(db_, orden, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~BloqueoExterno() { soltar(); }
    BloqueoExterno(const BloqueoExterno&) = delete;
    BloqueoExterno& operator=(const BloqueoExterno&) = delete;
    void soltar() {
        if (!db_)
            return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};
