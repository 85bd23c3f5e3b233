#include "forms/model184/almacen_184.h"

#include "core/bases_datos.h"
#include "core/rutinas_tablas.h"
#include "core/tratar_error.h"
#include "platform/db/constantes_dao.h"
#include "platform/report/fila.h"

namespace {

QVariant Inicial(const Casilla184& c) {
    switch (c.tipo) {
    case Tipo184::Texto:
        return QStringLiteral(" ");
    case Tipo184::Largo:
        return qlonglong(0);
    case Tipo184::Moneda:
        return QVariant::fromValue(Importe());
    case Tipo184::Fecha:
        return QVariant();
    }
    return {};
}

// A stored value in the row's types: money as Importe whatever the file held.
QVariant Leido(const Casilla184& c, const QVariant& v) {
    if (v.isNull()) return c.tipo == Tipo184::Texto ? QVariant(QString()) : QVariant();
    switch (c.tipo) {
    case Tipo184::Moneda:
        return QVariant::fromValue(Informes::ImporteDeValor(v));
    case Tipo184::Largo:
        return v.toLongLong();
    case Tipo184::Fecha:
        return v.toDate();
    case Tipo184::Texto:
        return v.toString();
    }
    return v;
}

Fila184 LeerFila(const Recordset& rs, int hoja) {
    Fila184 f;
    if (hoja > 0) f.contador = static_cast<long>(rs.value(QStringLiteral("Contador")).toLongLong());
    for (const Casilla184& c : CasillasHoja184(hoja))
        f.valores.insert(c.nombreColumna(), Leido(c, rs.value(c.nombreColumna())));
    return f;
}

void EscribirFila(Recordset& rs, int hoja, const Fila184& fila) {
    for (auto it = fila.valores.cbegin(); it != fila.valores.cend(); ++it) {
        const Casilla184* c = CasillaDeColumna184(hoja, it.key());
        if (!c) continue; // Codigo and Contador are the store's own
        rs.setValue(c->nombreColumna(), it.value());
    }
}

QString SelectCodigo(int hoja) {
    return QStringLiteral("SELECT * FROM [") + Tabla184(hoja) + QStringLiteral("] WHERE Codigo = ?");
}

} // namespace

Importe Fila184::importe(const QString& columna) const {
    return Informes::ImporteDeValor(valores.value(columna));
}

Fila184 FilaInicial184(int hoja) {
    Fila184 f;
    for (const Casilla184& c : CasillasHoja184(hoja)) f.valores.insert(c.nombreColumna(), Inicial(c));
    return f;
}

bool AbrirFicheros184(BaseDatos& db) {
    for (int hoja = 0; hoja < kHojas184; ++hoja) {
        const QString tabla = Tabla184(hoja);
        if (ExisteTabla(db, tabla)) continue;
        if (!ConReintento(QStringLiteral(" Modelo 184"), QStringLiteral("CrearTabla()"), tabla,
                          [&] { CrearTablaDatos(db, tabla); })) {
            db.tableDefs().refresh();
            return false;
        }
    }
    return true;
}

std::optional<Fila184> LeerCaratula184(const BaseDatos& db, const QString& codigo) {
    BaseDatos base = db; // a handle: the same database
    Recordset rs = base.openRecordset(SelectCodigo(0), {codigo}, TipoRecordset::Snapshot);
    if (rs.eof()) return std::nullopt;
    return LeerFila(rs, 0);
}

QList<Fila184> LeerFilas184(const BaseDatos& db, int hoja, const QString& codigo) {
    // Read in place: a return may have a thousand members.
    const auto casillas = CasillasHoja184(hoja);
    QList<Fila184> filas;
    db.recorrerConsulta(QStringLiteral("SELECT Contador, [") + Columnas184(hoja).join(QStringLiteral("], [")) +
                            QStringLiteral("] FROM [") + Tabla184(hoja) +
                            QStringLiteral("] WHERE Codigo = ? ORDER BY Contador"),
                        {codigo}, [&](const FilaConsulta& fila) {
                            Fila184 f;
                            f.contador = static_cast<long>(fila.entero(0));
                            f.valores.reserve(static_cast<qsizetype>(casillas.size()));
                            for (size_t i = 0; i < casillas.size(); ++i) {
                                const Casilla184& c = casillas[i];
                                const int col = static_cast<int>(i) + 1;
                                QVariant v;
                                if (fila.nula(col))
                                    v = c.tipo == Tipo184::Texto ? QVariant(QString()) : QVariant();
                                else if (c.tipo == Tipo184::Moneda)
                                    v = QVariant::fromValue(fila.importe(col).value_or(Importe()));
                                else if (c.tipo == Tipo184::Largo)
                                    v = fila.entero(col);
                                else if (c.tipo == Tipo184::Fecha)
                                    v = fila.fecha(col) ? QVariant(*fila.fecha(col)) : QVariant();
                                else
                                    v = fila.texto(col);
                                f.valores.insert(c.nombreColumna(), v);
                            }
                            filas.append(std::move(f));
                            return true;
                        });
    return filas;
}

Declaracion184 LeerDeclaracion184(const BaseDatos& db, const QString& codigo) {
    Declaracion184 d;
    d.caratula = LeerCaratula184(db, codigo);
    d.rentasI = LeerFilas184(db, 1, codigo);
    d.rentasII = LeerFilas184(db, 2, codigo);
    d.socios = LeerFilas184(db, 3, codigo);
    return d;
}

void GuardarCaratula184(BaseDatos& db, const QString& codigo, const Fila184& fila) {
    Recordset rs = db.openRecordset(SelectCodigo(0), {codigo}, TipoRecordset::Dynaset);
    if (rs.eof()) {
        rs.addNew();
        rs.setValue(QStringLiteral("Codigo"), codigo);
    } else {
        rs.edit();
    }
    EscribirFila(rs, 0, fila);
    rs.update();
}

long GuardarFila184(BaseDatos& db, int hoja, const QString& codigo, const Fila184& fila) {
    if (fila.contador == 0) {
        Recordset rs = db.openRecordset(Tabla184(hoja), TipoRecordset::Tabla);
        rs.addNew();
        rs.setValue(QStringLiteral("Codigo"), codigo);
        EscribirFila(rs, hoja, fila);
        IniCamposRegistro(rs);
        rs.update();
        rs.setBookmark(rs.lastModified());
        return static_cast<long>(rs.value(QStringLiteral("Contador")).toLongLong());
    }
    Recordset rs = db.openRecordset(SelectCodigo(hoja) + QStringLiteral(" AND Contador = ?"),
                                    {codigo, qlonglong(fila.contador)}, TipoRecordset::Dynaset);
    if (rs.eof()) return 0;
    rs.edit();
    EscribirFila(rs, hoja, fila);
    rs.update();
    return fila.contador;
}

bool EliminarFila184(BaseDatos& db, int hoja, const QString& codigo, long contador) {
    db.execute(QStringLiteral("DELETE FROM [") + Tabla184(hoja) +
                   QStringLiteral("] WHERE Codigo = ? AND Contador = ?"),
               {codigo, qlonglong(contador)});
    return db.recordsAffected() > 0;
}

long GuardarNumeroSocios184(BaseDatos& db, const QString& codigo) {
    const long socios = db.contarFilas(QStringLiteral("SELECT Codigo FROM [Socios184] WHERE Codigo = ?"),
                                       {codigo});
    db.execute(QStringLiteral("UPDATE [Caratula184] SET NumTotalReg = ? WHERE Codigo = ?"),
               {qlonglong(socios), codigo});
    return socios;
}

void EliminarDeclaracion184(BaseDatos& db, const QString& codigo) {
    EnTransaccion(Espacio(), [&] {
        for (int hoja = 0; hoja < kHojas184; ++hoja)
            db.execute(QStringLiteral("DELETE FROM [") + Tabla184(hoja) +
                           QStringLiteral("] WHERE Codigo = ?"),
                       {codigo});
    });
}
