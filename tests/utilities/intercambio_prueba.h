#pragma once

// What the tests of the exchange files and the code change share: the year's two databases made
// from the build's templates in a folder of their own, taxpayers with rows in every table of a
// taxpayer, and the rows of a code read back column by column.

#include "core/contribuyente_actual.h"
#include "core/instalacion_prueba.h"
#include "utilities/fichero_codigo_asc.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>

// GEN16.MDB and RUK16.MDB in carpeta, open in a workspace of their own.
class BasesPrueba {
public:
    // The databases already in carpeta.
    explicit BasesPrueba(const QString& carpeta) : carpeta_(carpeta) { abrir(); }
    BasesPrueba(const InstalacionPrueba& instalacion, const QString& carpeta) : carpeta_(carpeta) {
        QDir().mkpath(carpeta);
        for (const char* nombre : {"GEN16.MDB", "RUK16.MDB"})
            QFile::copy(instalacion.plantilla(QString::fromLatin1(nombre)),
                        carpeta + QString::fromLatin1(nombre));
        abrir();
    }
    ~BasesPrueba() { cerrar(); }

    void abrir() {
        general = espacio.openDatabase(carpeta_ + QStringLiteral("GEN16.MDB"), false, false,
                                       ConectarConClave());
        datos = espacio.openDatabase(carpeta_ + QStringLiteral("RUK16.MDB"), false, false,
                                     ConectarConClave());
    }
    void cerrar() {
        if (datos.isOpen()) datos.close();
        if (general.isOpen()) general.close();
    }
    FicheroCodigoASC::Bases bases() { return {&espacio, general, datos}; }
    BaseDatos& de(const TablaContribuyente& t) { return t.general ? general : datos; }
    QString carpeta() const { return carpeta_; }

    EspacioTrabajo espacio;
    BaseDatos general;
    BaseDatos datos;

private:
    QString carpeta_;
};

// A value of each field kind, different for each row n; the first row's dates are Null, the
// third's keep a time and its amounts have a single decimal.
inline QVariant ValorDePrueba(const DefinicionCampo& c, int n) {
    switch (c.tipo) {
    case TipoCampo::SiNo: return n % 2 == 0;
    case TipoCampo::Byte: return 7 + n;
    case TipoCampo::Entero: return -300 - n;
    case TipoCampo::Largo: return 123456 + n;
    case TipoCampo::Moneda:
        return QVariant::fromValue(n == 2 ? Importe::desdeCentimos(1250)
                                          : Importe::desdeDiezmilesimas(-1234567 + 10001 * n));
    case TipoCampo::Simple: return 0.25 + n;
    case TipoCampo::Doble: return 1.0 / 3.0 + n;
    case TipoCampo::Fecha:
        if (n == 0) return QVariant();
        if (n == 2) return QDateTime(QDate(2016, 3, 1), QTime(10, 20, 30));
        return QDate(2016, 2, 28).addDays(n);
    case TipoCampo::Memo: return QStringLiteral("Línea %1\r\nsegunda | línea").arg(n);
    default: {
        const QString texto = QStringLiteral("Ñ%1|%2").arg(n).arg(c.nombre);
        return c.tamano > 0 ? texto.left(c.tamano) : texto;
    }
    }
}

// filas rows in each of the taxpayer's tables (one in Contribuyentes and Conceptos), under the
// code's key, with counters from contador.
inline void LlenarContribuyente(EspacioTrabajo& espacio, BaseDatos general, BaseDatos datos,
                                const QString& codigo, int filas = 2, int contador = 100) {
    espacio.beginTrans();
    for (const TablaContribuyente& t : TablasDeContribuyente()) {
        const DefinicionTabla d = (t.general ? general : datos).tableDefs().item(t.tabla);
        QStringList columnas;
        QList<DefinicionCampo> campos;
        for (const Campo& c : d.fields()) {
            columnas << c.name();
            campos << c.definicion();
        }
        InsercionFilas ins = (t.general ? general : datos).prepararInsercion(t.tabla, columnas);
        const int cuantas = t.tabla == QStringLiteral("Contribuyentes") || t.tabla == QStringLiteral("Conceptos") ? 1 : filas;
        for (int n = 0; n < cuantas; ++n) {
            for (int i = 0; i < campos.size(); ++i) {
                const DefinicionCampo& c = campos[i];
                if (c.nombre == QStringLiteral("Codigo"))
                    ins.ponerTexto(i, CodigoEnTabla(t.tabla, codigo));
                else if (c.atributos & AtributoCampo::AutoIncremento)
                    ins.ponerEntero(i, contador + n);
                else if (c.nombre.startsWith(QStringLiteral("Apl")))
                    ins.ponerEntero(i, c.nombre == QStringLiteral("Apl1") ? 1 : 0);
                else if (c.nombre == QStringLiteral("Apellido1") && t.tabla == QStringLiteral("Contribuyentes"))
                    ins.ponerTexto(i, QStringLiteral("PEÑA|RUIZ"));
                else
                    ins.ponerValor(i, ValorDePrueba(c, n));
            }
            ins.insertar();
        }
    }
    espacio.commitTrans();
}

inline void LlenarContribuyente(BasesPrueba& b, const QString& codigo, int filas = 2,
                                int contador = 100) {
    LlenarContribuyente(b.espacio, b.general, b.datos, codigo, filas, contador);
}

// Every row of the code in every one of its tables, each as "column=value" texts, in key order.
inline QMap<QString, QStringList> FilasDe(BaseDatos general, BaseDatos datos, const QString& codigo) {
    QMap<QString, QStringList> filas;
    for (const TablaContribuyente& t : TablasDeContribuyente()) {
        BaseDatos db = t.general ? general : datos;
        const DefinicionTabla d = db.tableDefs().item(t.tabla);
        QStringList nombres;
        for (const Campo& c : d.fields()) nombres << c.name();
        QStringList& lista = filas[t.tabla];
        db.recorrerFilas(QStringLiteral("SELECT * FROM [%1] WHERE Codigo = ?").arg(t.tabla),
                         {CodigoEnTabla(t.tabla, codigo)}, [&](const QVector<QVariant>& fila) {
                             QStringList valores;
                             for (int i = 0; i < fila.size(); ++i) {
                                 const QVariant& v = fila[i];
                                 valores << nombres.value(i) + u'=' +
                                                (v.isValid() ? QString::fromLatin1(v.typeName()) + u':' +
                                                                   (v.typeId() == qMetaTypeId<Importe>() ? v.value<Importe>().texto()
                                                                                           : v.toString())
                                                             : QStringLiteral("Null"));
                             }
                             lista << valores.join(u';');
                             return true;
                         });
        lista.sort();
    }
    return filas;
}

inline QMap<QString, QStringList> FilasDe(BasesPrueba& b, const QString& codigo) {
    return FilasDe(b.general, b.datos, codigo);
}

inline long CuantasFilas(const QMap<QString, QStringList>& filas) {
    long n = 0;
    for (const QStringList& l : filas) n += l.size();
    return n;
}
