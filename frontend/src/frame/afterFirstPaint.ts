import { useEffect, useState } from "react";

// False until the frame in which the component was first painted has gone by.
// For parts that draw nothing at first anyway (an entrance that starts from
// nothing): leaving them out of the first frame gets the screen's first
// picture built and painted sooner, and it looks the same.
export function useAfterFirstPaint(): boolean {
  const [after, setAfter] = useState(false);
  useEffect(() => {
    let next = 0;
    const first = requestAnimationFrame(() => {
      next = requestAnimationFrame(() => setAfter(true));
    });
    return () => {
      cancelAnimationFrame(first);
      cancelAnimationFrame(next);
    };
  }, []);
  return after;
}
