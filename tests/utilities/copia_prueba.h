#pragma once

// What the backup and restore tests share: an installation whose data directory holds both
// databases and one taxpayer, a folder for the copy on a drive the test describes, and a clock
// stopped at one moment.

#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/sistema/unidades.h"
#include "platform/ui/dialogos_guion.h"
#include "platform/ui/reloj.h"
#include "utilities/medios_copia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

// The workspace's own file outlives every test's directory.
[[maybe_unused]] inline const auto* const kEntornoCopia =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

inline const QString kCodigoCopia = QStringLiteral("A1");
inline const QDateTime kMomentoCopia(QDate(2016, 11, 9), QTime(10, 5, 9));

// The notices of a backup or restore run in a child process, which stops for good after step
// parada.
inline AvisosCopia AvisosQueParan(int parada, int& pasos) {
    AvisosCopia avisos;
    avisos.paso = PasoQuePara(parada, pasos);
    return avisos;
}

class CopiaPrueba : public ::testing::Test {
protected:
    CopiaPrueba() {
        instalacion.sembrar();
        medios_.tipo = [this](const QString&) { return tipoUnidad; };
        medios_.soloLectura = [this](const QString&) { return soloLectura; };
        medios_.espacioLibre = [this](const QString& ruta) { return espacioLibre(ruta); };
        InstalarMedios(&medios_);
        QDir().mkpath(carpeta());
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        instalacion.contribuyente(kCodigoCopia);
        CerrarBDs();
        Nombrar(QStringLiteral("ANA"));
    }
    ~CopiaPrueba() override { InstalarMedios(nullptr); }

    // Where the copy goes, ending in "/".
    QString carpeta() const { return instalacion.dir.ruta(QStringLiteral("copia/")); }
    QString datos() const { return instalacion.datos(); }
    QString general() const { return datos() + QStringLiteral("GEN16.MDB"); }
    QString ruk() const { return datos() + QStringLiteral("RUK16.MDB"); }

    // Bytes added to RUK16.MDB in a table of their own, so that it is cut into several pieces.
    static void Agrandar(const QString& fichero, int kilobytes) {
        EspacioTrabajo espacio;
        BaseDatos db = espacio.openDatabase(fichero, false, false, ConectarConClave());
        db.execute(QStringLiteral("CREATE TABLE Relleno (Numero LONG, Dato LONGBINARY)"));
        quint32 x = 2463534242u;
        for (int i = 0; i < kilobytes / 64; ++i) {
            QByteArray trozo(64 * 1024, Qt::Uninitialized);
            for (char& c : trozo) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                c = static_cast<char>(x);
            }
            db.execute(QStringLiteral("INSERT INTO Relleno (Numero, Dato) VALUES (?, ?)"),
                       {i, trozo});
        }
        db.close();
    }
    void Agrandar(int kilobytes = 3000) const { Agrandar(ruk(), kilobytes); }

    // The taxpayer's name in a general database that nobody has open.
    static QString NombreEn(const QString& fichero) {
        EspacioTrabajo espacio;
        BaseDatos db = espacio.openDatabase(fichero, false, true, ConectarConClave());
        Recordset rs = db.openRecordset(
            QStringLiteral("SELECT Nombre FROM Contribuyentes WHERE Codigo = ?"), {kCodigoCopia});
        const QString nombre = rs.eof() ? QString() : rs.value(0).toString();
        rs.close();
        db.close();
        return nombre;
    }
    QString Nombre() const { return NombreEn(general()); }
    void Nombrar(const QString& nombre) const {
        EspacioTrabajo espacio;
        BaseDatos db = espacio.openDatabase(general(), false, false, ConectarConClave());
        db.execute(QStringLiteral("UPDATE Contribuyentes SET Nombre = ? WHERE Codigo = ?"),
                   {nombre, kCodigoCopia});
        db.close();
    }
    // The rows of the filler table.
    static long FilasRellenoEn(const QString& fichero) {
        EspacioTrabajo espacio;
        BaseDatos db = espacio.openDatabase(fichero, false, true, ConectarConClave());
        const long filas = db.contarFilas(QStringLiteral("SELECT * FROM Relleno"), {});
        db.close();
        return filas;
    }

    static QByteArray Leer(const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Grabar(const QString& ruta, const QByteArray& bytes) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QString control() const { return carpeta() + QStringLiteral("RUKSeg.Vub"); }
    QStringList LineasControl() const {
        QStringList lineas = QString::fromLatin1(Leer(control())).split(QStringLiteral("\r\n"));
        if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
        return lineas;
    }
    // The files of a folder, by name.
    static QStringList Ficheros(const QString& carpeta) {
        return QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    static bool Integra(const QString& fichero) {
        try {
            return EspacioTrabajo::checkDatabase(fichero, ConectarConClave());
        } catch (const ErrorSistema&) {
            return false;
        }
    }

    InstalacionPrueba instalacion;
    RelojFijo reloj{kMomentoCopia};
    Dialogos::Guion guion;
    int tipoUnidad = Unidades::Fija;
    bool soloLectura = false;
    std::function<double(const QString&)> espacioLibre = [](const QString&) { return 1e12; };

private:
    MediosCopia medios_;
};
