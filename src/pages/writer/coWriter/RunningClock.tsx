import { LoaderCircle } from 'lucide-react';
import { useEffect, useState } from 'react';

/** Shows that an AI operation is still under way, and for how long: a batch can take minutes. */
export function RunningClock() {
  const [started] = useState(() => Date.now());
  const [seconds, setSeconds] = useState(0);
  useEffect(() => {
    const timer = setInterval(() => setSeconds(Math.floor((Date.now() - started) / 1000)), 1000);
    return () => clearInterval(timer);
  }, [started]);
  return (
    <span className="running-clock" aria-live="off">
      <LoaderCircle size={15} className="spinning" />
      {seconds > 0 && `${seconds} 秒`}
    </span>
  );
}
