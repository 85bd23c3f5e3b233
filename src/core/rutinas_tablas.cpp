#include "core/rutinas_tablas.h"

#include "core/tratar_error.h"
#include "platform/db/constantes_dao.h"
#include "platform/db/errores_jet.h"
#include "platform/db/sql/traductor_sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <limits>

namespace {

const QString kModulo = QStringLiteral("Rutinas Generales");

bool EsNumerico(int tipo) {
    return tipo >= TipoCampo::SiNo && tipo <= TipoCampo::Doble;
}

bool EsTexto(int tipo) {
    return tipo == TipoCampo::Texto || tipo == TipoCampo::Memo;
}

// A field the upgrade adds: name, type, size.
struct CampoNuevo {
    const char* nombre;
    int tipo;
    int tamano;
};

// Adds the fields when the first one is missing and fills the new fields of the existing records.
// Answers false when the first field was already there.
bool AnadirSiFalta(BaseDatos& db, const QString& tabla, std::initializer_list<CampoNuevo> campos) {
    if (!ExisteTabla(db, tabla))
        return false;
    DefinicionTabla definicion = db.tableDefs().item(tabla);
    if (ExisteCampo(definicion, QString::fromUtf8(campos.begin()->nombre)))
        return false;
    for (const CampoNuevo& c : campos)
        AñadirUnCampo(definicion, QString::fromUtf8(c.nombre), c.tipo, c.tamano);
    definicion.refresh();
    IniCamposFichero(db, tabla);
    return true;
}

// The lookup indexes of the data database's schema that the file's tables lack: a file of an
// earlier release gets the ones added since. A unique key is left to the database analysis:
// rows an earlier release let in could break it.
void AnadirIndicesQueFaltan(BaseDatos& db) {
    QFile fichero(QStringLiteral(":/esquemas/RUK16.sql"));
    if (!fichero.open(QIODevice::ReadOnly))
        return;
    const QString esquema = QString::fromUtf8(fichero.readAll());
    for (const QString& sentencia : SqlJet::DividirSentencias(esquema)) {
        const auto ddl = SqlJet::AnalizarDdl(sentencia);
        const auto* crear = ddl ? std::get_if<SqlJet::CrearIndice>(&*ddl) : nullptr;
        if (!crear || crear->indice.unico || crear->indice.primario)
            continue;
        if (!ExisteTabla(db, crear->tabla))
            continue;
        if (IndiceIndice(db.tableDefs().item(crear->tabla), crear->indice.nombre) >= 0)
            continue;
        ConReintento(kModulo, QStringLiteral("ReformatearDbApl()"), crear->indice.nombre,
                     [&] { db.execute(sentencia); });
    }
}

} // namespace

bool ExisteTabla(const BaseDatos& db, const QString& tabla) {
    try {
        const ColeccionTablas tablas = db.tableDefs();
        for (int i = 0; i < tablas.count(); ++i) {
            const DefinicionTabla t = tablas.item(i);
            // The engine's system objects carry bit 31 or bit 1 of the attributes.
            if ((t.attributes() & 0x80000002L) != 0)
                continue;
            if (t.name().compare(tabla, Qt::CaseInsensitive) == 0)
                return true;
        }
    } catch (const ErrorSistema&) {
    }
    return false;
}

bool ExisteCampo(const DefinicionTabla& tabla, const QString& campo) {
    // Only "item not found" says no; any other failure of the look-up answers yes.
    try {
        tabla.field(campo);
    } catch (const ErrorSistema& e) {
        return e.numero() != ErroresJet::ElementoNoEncontrado;
    }
    return true;
}

int IndiceTabla(const BaseDatos& db, const QString& tabla) {
    const ColeccionTablas tablas = db.tableDefs();
    for (int i = 0; i < tablas.count(); ++i) {
        if (tablas.item(i).name().compare(tabla, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IndiceCampo(const DefinicionTabla& tabla, const QString& campo) {
    const QList<Campo> campos = tabla.fields();
    for (int i = 0; i < campos.size(); ++i) {
        if (campos[i].name().compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IndiceIndice(const DefinicionTabla& tabla, const QString& indice) {
    const QList<Indice> indices = tabla.indexes();
    for (int i = 0; i < indices.size(); ++i) {
        if (indices[i].name().compare(indice, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void AñadirUnCampo(DefinicionTabla& tabla, const QString& campo, int tipo, int tamano) {
    ConReintento(kModulo, QStringLiteral("AñadirUnCampo()"), campo, [&] {
        try {
            Campo nuevo = tipo == TipoCampo::Texto ? tabla.createField(campo, tipo, tamano)
                                                   : tabla.createField(campo, tipo);
            if (EsTexto(tipo))
                nuevo.setAllowZeroLength(true);
            tabla.appendField(nuevo);
        } catch (const ErrorSistema& e) {
            if (e.numero() != ErroresJet::CampoYaDefinido)
                throw;
        }
    });
}

void BorrarTabla(BaseDatos& db, const QString& tabla) {
    ConReintento(kModulo, QStringLiteral("BorrarTabla()"), QString(), [&] {
        ColeccionTablas tablas = db.tableDefs();
        tablas.deleteItem(tabla);
        tablas.refresh();
    });
}

bool IniCamposFichero(BaseDatos& db, const QString& tabla) {
    const QString procedimiento = QStringLiteral("IniCamposFichero%()");
    Recordset rs;
    const bool hecho = ConReintento(kModulo, procedimiento, tabla, [&] {
        rs = db.openRecordset(tabla, TipoRecordset::Tabla);
    });
    if (!hecho)
        return false;
    bool correcto = ConReintento(kModulo, procedimiento, tabla, [&] {
        if (!rs.eof())
            rs.moveFirst();
    });
    while (correcto && !rs.eof()) {
        correcto = ConReintento(kModulo, procedimiento, tabla, [&] {
            if (rs.editMode() == ModoEdicion::Ninguno)
                rs.edit();
            IniCamposRegistro(rs);
            rs.update();
        });
        if (correcto)
            correcto = ConReintento(kModulo, procedimiento, tabla, [&] { rs.moveNext(); });
    }
    if (!correcto && rs.isOpen() && rs.editMode() != ModoEdicion::Ninguno)
        rs.cancelUpdate();
    rs.close();
    return correcto;
}

QVariant ValorVacioCampo(const DefinicionCampo& campo, TextoInicial texto) {
    // The counter is the engine's to give.
    if (campo.atributos & AtributoCampo::AutoIncremento)
        return QVariant();
    if (EsNumerico(campo.tipo))
        return 0;
    if (EsTexto(campo.tipo))
        return texto == TextoInicial::Vacio && campo.permitirLongitudCero ? QStringLiteral("")
                                                                           : QStringLiteral(" ");
    return QVariant();
}

void IniCamposRegistro(Recordset& rs, TextoInicial texto) {
    const QList<DefinicionCampo> campos = rs.fields();
    for (int i = 0; i < campos.size(); ++i) {
        if (!rs.value(i).isNull())
            continue;
        const QVariant vacio = ValorVacioCampo(campos[i], texto);
        if (!vacio.isNull())
            rs.setValue(i, vacio);
    }
}

QString TipoCampoSql(int tipo, long atributos) {
    switch (tipo) {
    case TipoCampo::SiNo:
        return QStringLiteral("YESNO");
    case TipoCampo::Byte:
        return QStringLiteral("BYTE");
    case TipoCampo::Entero:
        return QStringLiteral("SHORT");
    case TipoCampo::Largo:
        if (atributos == AtributoCampo::Fijo)
            return QStringLiteral("LONG");
        if (atributos == (AtributoCampo::Fijo | AtributoCampo::AutoIncremento))
            return QStringLiteral("COUNTER");
        return QString();
    case TipoCampo::Moneda:
        return QStringLiteral("CURRENCY");
    case TipoCampo::Simple:
        return QStringLiteral("SINGLE");
    case TipoCampo::Doble:
        return QStringLiteral("DOUBLE");
    case TipoCampo::Fecha:
        return QStringLiteral("DATETIME");
    case TipoCampo::Texto:
        return QStringLiteral("TEXT");
    case TipoCampo::ObjetoOle:
        return QStringLiteral("LONGBINARY");
    case TipoCampo::Memo:
        return QStringLiteral("MEMO");
    default:
        return QString();
    }
}

ListaCampos ListaCamposSql(BaseDatos& db, const QString& tabla) {
    QStringList nombres;
    for (const Campo& campo : db.tableDefs().item(tabla).fields()) {
        const QString nombre = campo.name().toUpper();
        if (nombre != u"CONTADOR")
            nombres.append(nombre);
    }
    const QString lista = nombres.join(QStringLiteral(", "));
    return {QStringLiteral("INSERT INTO [") + tabla + QStringLiteral("] (") + lista +
                QStringLiteral(") "),
            QStringLiteral("SELECT ") + lista};
}

void AtacharFichero(const QString& local, const QString& origen, const QString& ruta,
                    BaseDatos& db) {
    try {
        DefinicionTabla tabla = db.createTableDef(local, 0, origen.isEmpty() ? local : origen,
                                                  QStringLiteral(";DATABASE=") + ruta);
        ColeccionTablas tablas = db.tableDefs();
        tablas.append(tabla);
        tablas.refresh();
    } catch (const ErrorSistema& e) {
        TratarError(kModulo, QStringLiteral("AtacharFichero()"), e);
    }
}

bool FicheroAtachado(const QString& tabla, const QString& ruta, BaseDatos& db) {
    try {
        const QString conectar = db.tableDefs().item(tabla).connect();
        // File names are compared as written: on this system two spellings are two files.
        if (conectar.contains(QStringLiteral(";DATABASE=") + ruta))
            return true;
        if (!conectar.trimmed().isEmpty()) {
            ColeccionTablas tablas = db.tableDefs();
            tablas.deleteItem(tabla);
            tablas.refresh();
        }
    } catch (const ErrorSistema& e) {
        if (e.numero() != ErroresJet::ElementoNoEncontrado)
            TratarError(kModulo, QStringLiteral("FicheroAtachado%()"), e);
    }
    return false;
}

void PermitirLongitudCero(BaseDatos& db, const QString& tabla) {
    DefinicionTabla definicion = db.tableDefs().item(tabla);
    for (Campo campo : definicion.fields()) {
        if (EsTexto(campo.type()) && !campo.allowZeroLength())
            campo.setAllowZeroLength(true);
    }
    definicion.refresh();
}

namespace {

// A table of a schema the program carries, with its indexes, or nothing.
void CrearTablaDeEsquema(BaseDatos& db, const QString& tabla, const QString& esquema) {
    QFile fichero(esquema);
    if (!fichero.open(QIODevice::ReadOnly))
        throw ErrorSistema(ErroresJet::TablaNoEncontrada,
                           QStringLiteral("No se encuentra la definición de ") + tabla);
    QStringList sentencias;
    for (const QString& sentencia : SqlJet::DividirSentencias(QString::fromUtf8(fichero.readAll()))) {
        const auto ddl = SqlJet::AnalizarDdl(sentencia);
        QString deTabla;
        if (const auto* t = ddl ? std::get_if<SqlJet::CrearTabla>(&*ddl) : nullptr)
            deTabla = t->tabla;
        else if (const auto* i = ddl ? std::get_if<SqlJet::CrearIndice>(&*ddl) : nullptr)
            deTabla = i->tabla;
        if (deTabla.compare(tabla, Qt::CaseInsensitive) == 0)
            sentencias.append(sentencia);
    }
    if (sentencias.isEmpty())
        throw ErrorSistema(ErroresJet::TablaNoEncontrada,
                           QStringLiteral("No se encuentra la definición de ") + tabla);
    // The table with its indexes, or nothing.
    db.ejecutarDdl(sentencias);
    db.tableDefs().refresh();
    PermitirLongitudCero(db, tabla);
}

} // namespace

void CrearTablaTrabajo(BaseDatos& db, const QString& tabla) {
    CrearTablaDeEsquema(db, tabla, QStringLiteral(":/esquemas/VUBTEMP.sql"));
}

void CrearTablaDatos(BaseDatos& db, const QString& tabla) {
    CrearTablaDeEsquema(db, tabla, QStringLiteral(":/esquemas/RUK16.sql"));
}

double EspacioLibreEnDisco(const QString& ruta) {
    // The nearest directory of the path that exists: the file system that would hold it.
    QFileInfo info(ruta);
    QString carpeta = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    while (!QFileInfo(carpeta).isDir() && carpeta != QDir::rootPath())
        carpeta = QFileInfo(carpeta).absolutePath();
    const QStorageInfo almacen(carpeta);
    if (!almacen.isValid() || !almacen.isReady()) {
        TratarError(kModulo, QStringLiteral("EspacioLibreEnDisco#()"),
                    ErrorSistema(ErroresFichero::DispositivoNoDisponible,
                                 QStringLiteral("Dispositivo no disponible")));
        return -1;
    }
    const double libres = static_cast<double>(almacen.bytesAvailable());
    const double maximo = std::numeric_limits<int32_t>::max();
    return libres > maximo ? maximo : libres;
}

void ReformatearDbApl(BaseDatos& dbDatos) {
    AnadirSiFalta(dbDatos, QStringLiteral("RentasI184"),
                  {{"D1_211", TipoCampo::Texto, 1}, {"D2_212", TipoCampo::Texto, 1}});
    AnadirSiFalta(dbDatos, QStringLiteral("Socios184"),
                  {{"C_207", TipoCampo::Texto, 1},
                   {"C_206", TipoCampo::Texto, 1},
                   {"C_145", TipoCampo::Texto, 20},
                   {"C_208", TipoCampo::Texto, 1},
                   {"C_209", TipoCampo::Moneda, 0},
                   {"D_210", TipoCampo::Moneda, 0}});
    AnadirSiFalta(dbDatos, QStringLiteral("Perceptores190"),
                  {{"PercepcionIncapacidad", TipoCampo::Moneda, 0},
                   {"RetencionIncapacidad", TipoCampo::Moneda, 0},
                   {"IngresoCuentaIncapacidad", TipoCampo::Moneda, 0}});
    // The IGIC regularisation's refund of quotas borne in other countries is kept with the card.
    AnadirSiFalta(dbDatos, QStringLiteral("IGIC"), {{"CuotaOtrosPaises", TipoCampo::Moneda, 0}});
    AnadirIndicesQueFaltan(dbDatos);
}
