#pragma once

// Counts a mouse wheel in whole notches. One notch is 120 units of angle;
// finer wheels and touchpads add up until they make a whole notch.
class WheelNotches {
public:
    // Adds a wheel event's vertical angle; returns the whole notches it
    // completes: positive when turned towards the user (down the list),
    // negative when turned away.
    int add(int angleDeltaY)
    {
        m_rest += angleDeltaY;
        const int notches = m_rest / 120;
        m_rest -= notches * 120;
        return -notches;
    }

private:
    int m_rest = 0;
};
