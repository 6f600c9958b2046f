#pragma once

#include <cstdint>

class CRocketPartArray;

// The centre of pressure of a set of parts at up to 360 roll angles: for each angle (rad) the
// CP location xn (mm) and the normal-force slope cna of the program's own method. The rocket
// fills the values at each angle while walking the table with first/next.
class CRocketCPData
{
public:
    static constexpr int MaxAngles = 360;

    CRocketCPData();
    virtual ~CRocketCPData();

    // No angles and the cursor at 0; minXN and maxXN keep their values.
    virtual void clear();
    // Inserts the angle in ascending order; an angle already held is not added (true). False,
    // nothing changed, when the table is full.
    virtual bool insertAngle(double angle);
    // Appends the angle without ordering; false when the table is full.
    virtual bool appendAngle(double angle);
    // The roll angle of every fin of the fin sets and custom fin sets among the parts; the result
    // of the last insertion, true when there was none.
    virtual bool addFinAngles(const CRocketPartArray &parts);
    // Puts the cursor on the first angle; false when there is none.
    virtual bool first();
    // Moves the cursor on; false once it has passed the last angle.
    virtual bool next();
    // CNa and XN of the entry with the smallest xn (the first of equal ones), which also become
    // minXN, with the largest xn as maxXN. Without angles minXN = maxXN = 0, the outputs are
    // untouched and the result is false.
    virtual bool forwardMostCP(double &cna, double &xn);

    // The angle at the cursor; 0 once the cursor has passed the last angle.
    double currentAngle() const;
    // Stores the values of the entry at the cursor; false once the cursor has passed the last angle.
    bool setCurrentValues(double xn, double cna);

    int count() const { return m_count; }
    int cursor() const { return m_cursor; }
    // The values of an entry; 0 outside the angles in use.
    double angleAt(int index) const;
    double xnAt(int index) const;
    double cnaAt(int index) const;
    double minXN() const { return m_minXN; }
    double maxXN() const { return m_maxXN; }

private:
    bool inUse(int index) const { return index >= 0 && index < m_count; }

    int32_t m_count = 0;
    double m_angle[MaxAngles] = {};
    double m_xn[MaxAngles] = {};
    double m_cna[MaxAngles] = {};
    int32_t m_cursor = 0;
    double m_minXN = 0;
    double m_maxXN = 0;
};
