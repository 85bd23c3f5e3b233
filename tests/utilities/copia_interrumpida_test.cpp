#include "utilities/copia_separar.h"

#include "apoyo/apoyo.h"
#include "copia_prueba.h"
#include "core/rutinas_gen.h"
#include "core/rutinas_tablas.h"
#include "utilities/copia_juntar.h"
#include "utilities/piezas_copia.h"

#include <cstdio>

namespace {

const char* const kHijoCopia = "RUK_PRUEBA_HIJO_COPIA";
const char* const kDatosHijoCopia = "RUK_PRUEBA_HIJO_COPIA_DATOS";
const char* const kDestinoHijoCopia = "RUK_PRUEBA_HIJO_COPIA_DESTINO";
const char* const kParadaCopia = "RUK_PRUEBA_PARADA_COPIA";
const char* const kRuntimeHijoCopia = "RUK_PRUEBA_HIJO_COPIA_RUNTIME";

class CopiaInterrumpida : public CopiaPrueba {
protected:
    // The files of the copy's folder, by name.
    QMap<QString, QByteArray> Contenido() const {
        QMap<QString, QByteArray> ficheros;
        for (const QString& f : Ficheros(carpeta()))
            ficheros.insert(f, Leer(carpeta() + f));
        return ficheros;
    }
    void Poner(const QMap<QString, QByteArray>& ficheros) const {
        QDir(carpeta()).removeRecursively();
        QDir().mkpath(carpeta());
        for (auto f = ficheros.cbegin(); f != ficheros.cend(); ++f)
            Grabar(carpeta() + f.key(), f.value());
    }
    // Runs the child until it stops after step parada or ends; what it wrote.
    QByteArray CopiarHasta(int parada) const {
        return CorrerHijoHasta(QStringLiteral("CopiaInterrumpida.Hijo"),
                               {{QString::fromLatin1(kHijoCopia), instalacion.programa()},
                                {QString::fromLatin1(kDatosHijoCopia), datos()},
                                {QString::fromLatin1(kDestinoHijoCopia), carpeta()},
                                {QString::fromLatin1(kParadaCopia), QString::number(parada)},
                                {QString::fromLatin1(kRuntimeHijoCopia),
                                 qEnvironmentVariable("XDG_RUNTIME_DIR")}},
                               "parado " + QByteArray::number(parada) + ' ');
    }
    static bool TieneRelleno(const QString& fichero) {
        EspacioTrabajo espacio;
        BaseDatos db = espacio.openDatabase(fichero, false, true, ConectarConClave());
        const bool tiene = ExisteTabla(db, QStringLiteral("Relleno"));
        db.close();
        return tiene;
    }
};

// The child: a backup of the parent's data directory into the parent's folder that stops for
// good after the step the parent chose, telling the parent so. Skipped unless run as the child.
TEST_F(CopiaInterrumpida, Hijo) {
    const QByteArray programa = qgetenv(kHijoCopia);
    if (programa.isEmpty()) GTEST_SKIP() << "solo como proceso hijo";
    PathAplicacion = QString::fromLocal8Bit(programa);
    PathDatos = QString::fromLocal8Bit(qgetenv(kDatosHijoCopia));
    // The parent's private folder for work files, where a killed backup leaves its own.
    qputenv("XDG_RUNTIME_DIR", qgetenv(kRuntimeHijoCopia));
    const int parada = qgetenv(kParadaCopia).toInt();
    int pasos = 0;
    const AvisosCopia avisos = AvisosQueParan(parada, pasos);
    const bool hecha = OpSeparar(PathDatos, QString::fromLocal8Bit(qgetenv(kDestinoHijoCopia)),
                                 avisos);
    std::printf("terminado %d %d\n", pasos, hecha);
    std::fflush(stdout);
}

// A backup killed at any step while it replaces an earlier one in the same folder, its data
// having shrunk meanwhile, leaves a copy that restores whole: the earlier one until the new control
// file is in place, the new one from then on. The next backup clears what the killed one left.
TEST_F(CopiaInterrumpida, MatarEnCadaPasoDejaLaCopiaAntiguaOLaNueva) {
    const QByteArray pequena = Leer(ruk());
    Agrandar();
    ASSERT_TRUE(OpSeparar(datos(), carpeta()));
    const QMap<QString, QByteArray> antigua = Contenido();
    ASSERT_GE(antigua.size(), 4) << "la copia antigua ha de tener varias piezas";
    Grabar(ruk(), pequena);
    Nombrar(QStringLiteral("EVA"));
    const QByteArray bytesGeneral = Leer(general());
    const QByteArray datosRuk = Leer(ruk());

    int antiguas = 0;
    int nuevas = 0;
    int parada = 1;
    for (;; ++parada) {
        SCOPED_TRACE(parada);
        Poner(antigua);
        const QByteArray salida = CopiarHasta(parada);
        if (salida.contains("terminado")) break;
        ASSERT_TRUE(salida.contains("parado")) << salida.toStdString();

        Dialogos::Guion local;
        EXPECT_TRUE(OpUnir(carpeta(), datos())) << local.textos().join(u'|').toStdString();
        const bool nueva = Nombre() == QStringLiteral("EVA");
        EXPECT_TRUE(nueva || Nombre() == QStringLiteral("ANA"));
        // Each database from the same copy as the other.
        EXPECT_EQ(TieneRelleno(ruk()), !nueva) << salida.toStdString();
        EXPECT_TRUE(Integra(ruk()));
        // Once the new copy is there, it stays.
        if (nueva) {
            ++nuevas;
        } else {
            EXPECT_EQ(nuevas, 0) << salida.toStdString();
            ++antiguas;
        }
        Grabar(general(), bytesGeneral);
        Grabar(ruk(), datosRuk);
        QDir(datos() + QStringLiteral("Seguridad")).removeRecursively();
    }
    // All written, each piece put in place, the control file, and the old pieces taken away.
    EXPECT_GE(antiguas, 2);
    EXPECT_GE(nuevas, 3);

    // Killed with its pieces written but not in place: the next backup leaves only its own files,
    // in the folder and in the work folders.
    Poner(antigua);
    ASSERT_TRUE(CopiarHasta(1).contains("parado 1 preparada"));
    ASSERT_GT(Ficheros(carpeta()).size(), antigua.size());
    const QDir trabajos(DirectorioTemporal());
    const QStringList patron{QStringLiteral("copia-*")};
    EXPECT_FALSE(trabajos.entryList(patron, QDir::Dirs).isEmpty());
    ASSERT_TRUE(OpSeparar(datos(), carpeta()));
    EXPECT_EQ(trabajos.entryList(patron, QDir::Dirs), QStringList{});
    QStringList esperados{QStringLiteral("RUKSeg.Vub")};
    for (const QString& linea : LineasControl().mid(3))
        esperados << linea.mid(3, linea.indexOf(u'|') - 3);
    esperados.sort();
    EXPECT_EQ(Ficheros(carpeta()), esperados);
    // And a backup over that one takes the other names again.
    ASSERT_TRUE(OpSeparar(datos(), carpeta()));
    EXPECT_TRUE(LineasControl().at(3).startsWith(QStringLiteral("01=GEN16.MDB.001|")))
        << LineasControl().at(3).toStdString();
    EXPECT_EQ(Ficheros(carpeta()).size(), esperados.size());
}

} // namespace
