import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { initSessionToken } from './api';
import { App } from './App';
import './styles.css';

// The token lives in protected storage that may answer asynchronously; it is
// read before the first render so that the shell knows whether to boot.
void initSessionToken().then(() => {
  createRoot(document.getElementById('root')!).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
});
