/* Holds a looked-up motor; engine() gives noEngine() instead when isEmpty(). */
class CEngineSet
{
    friend ElementTable;
    friend class FlightBinder;
    CEngine m_lookedUpMotor;

public:
    const CEngine &engine() const { return isEmpty() ? noEngine() : m_lookedUpMotor; }
};
