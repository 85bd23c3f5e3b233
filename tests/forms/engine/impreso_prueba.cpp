#include "impreso_prueba.h"

#include "platform/db/espacio_trabajo.h"
#include "platform/db/sql/traductor_sql.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

void MontarImpreso(ImpresoCargado& impreso, std::initializer_list<CampoPrueba> campos) {
    MontarImpreso(impreso, QList<CampoPrueba>(campos));
}

void MontarImpreso(ImpresoCargado& impreso, const QList<CampoPrueba>& campos) {
    impreso.Reiniciar();
    QMap<int, int> siguienteSlot;
    for (const CampoPrueba& c : campos) {
        CampoImpreso datos;
        datos.TipoCampo = QChar::fromLatin1(c.tipo);
        datos.NumCar = static_cast<int16_t>(c.numCar);
        datos.Accesible = true;
        CampoImpreso& campo =
            impreso.PonerCampo(c.hoja, siguienteSlot[c.hoja]++, c.numero, datos, c.calculo);
        campo.ValorNume = c.nume;
        campo.ValorAlfa = c.alfa;
    }
    impreso.TerminarCarga();
}

InformadorGrabado::InformadorGrabado() : anterior_(InformadorErroresActual()) {
    InstalarInformadorErrores(this);
}

InformadorGrabado::~InformadorGrabado() {
    InstalarInformadorErrores(anterior_);
}

int InformadorGrabado::tratar(const QString& modulo, const QString& procedimiento,
                              const QString& contexto, const ErrorSistema& error) {
    informes_.append({modulo, procedimiento, contexto, error.numero()});
    if (respuestas_.empty()) return RespuestaError::Otro;
    const int r = respuestas_.front();
    respuestas_.pop_front();
    return r;
}

BaseDatos CrearBaseConTablas(EspacioTrabajo& espacio, const QString& ruta, const QString& esquema,
                             const QStringList& tablas) {
    QFile fichero(QStringLiteral(RUK_DATOS "/schema/") + esquema);
    if (!fichero.open(QIODevice::ReadOnly))
        throw ErrorSistema(53, QStringLiteral("No se encuentra ") + fichero.fileName());
    const QString guion = QString::fromUtf8(fichero.readAll());
    BaseDatos bd = espacio.createDatabase(ruta);
    // "CREATE TABLE [X] (" and "CREATE ... INDEX [I] ON [X] (": the table is the last bracketed
    // name before the column list.
    const QRegularExpression tabla(QStringLiteral(R"(\[([^\]]+)\]\s*\()"));
    for (const QString& sentencia : SqlJet::DividirSentencias(guion)) {
        const QRegularExpressionMatch m = tabla.match(sentencia);
        if (m.hasMatch() && tablas.contains(m.captured(1))) bd.execute(sentencia);
    }
    return bd;
}
